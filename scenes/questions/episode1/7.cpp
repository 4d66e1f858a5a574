// Episode 1, scene 5, question 3: the monkey's red balloon. No text: a
// monkey drifts across the screen holding a red balloon, and only a player
// who remembers the red-balloon rule touches it, once and only once. The
// result comes when the monkey reaches the far side; a second touch pops the
// balloon and the monkey falls.
#include "common/libs/line.h"
#include "common/libs/util.h"
#include "common/objects/anim.h"
#include "common/objects/group.h"
#include "common/objects/rect.h"
#include "common/objects/spriteDeck.h"
#include "objects/balloon.h"
#include "objects/metricMgr.h"
#include "objects/sounds.h"
#include "objects/testMgr.h"
#include "scenes/questions/question.h"

namespace nimbo {

namespace question7 {

constexpr const char* kMonkey = "resources/episode1/monkey.fla";
// The group starts at x -300 and drifts 930 in 12 s, 77.5 a second, so it gets here after 900 /
// 77.5, about 11.6 s, just before the drift ends at 630. A value above 630 would never be reached,
// and an untouched balloon would bring no result.
constexpr double RED_BALLOON_BOUNDARY = 600;
constexpr double ANIM_LENGTH = 1.2;
constexpr double kShadowLevel = 0.3;
// In the group's units, like the balloon's own position; the monkey sits at the group's origin.
constexpr double kHandX = -12, kHandY = 0;

// The moves under way, so that the fall can stop them.
struct Moves {
    // Each is null until its state starts it: sink and shrink exist only after the first touch.
    // The bob and the two shadow moves are replaced every half round, so the fields hold the
    // latest ones.
    ActionPtr drift, shadowDrift, bob, shadowColor, shadowScale, sink, shrink;

    void stopAll() {
        for (const auto& a : {drift, shadowDrift, bob, shadowColor, shadowScale, sink, shrink})
            if (a) a->stop();
    }
};

NIMBO_SCRIPT_FILES("scenes/questions/episode1/7",
                   {"resources/episode1/Br.Carnival.2.png", kMonkey, "resources/balloons.fla"});
NIMBO_SCRIPT("scenes/questions/episode1/7") {
    auto q = Question::make(sandbox, metricMgr.getLabel(1, 5, 3));
    auto deflate = q->addSound(SOUND_BALLOON_DEFLATE);
    auto sad = q->addSound(SOUND_MONKEY_SAD);

    q->addBackground("resources/episode1/Br.Carnival.2.png");
    auto deck = loadSpriteDeck(*q->context, kMonkey);
    auto sprite = [&](int index, double x, double y) {
        auto prop = newProp(q->context);
        prop->setDeck(deck);
        prop->setIndex(index);
        prop->setLoc(x, y);
        prop->setLayer(q->layer);
        return prop;
    };
    sprite(231, -20, -250); // the landing target
    auto shadow = sprite(232, -350, -250);
    shadow->setColor(kShadowLevel, kShadowLevel, kShadowLevel, kShadowLevel);

    auto group = newGroup(q->context);
    group->setLoc(-300, 0);
    auto monkey = sprite(4, 0, 0);
    monkey->setScl(0.75, 0.75);
    auto monkeyAnim = newAnim(q->context);
    monkeyAnim->load(kMonkey, 4, 38);
    auto sadAnim = newAnim(q->context);
    sadAnim->load(kMonkey, 81, 93);
    auto eyeLeft = sprite(38, 0, 0);
    auto eyeRight = sprite(39, 0, 0);
    eyeLeft->setScl(0.75, 0.75);
    eyeRight->setScl(0.75, 0.75);

    auto balloon = newBalloon(q->context);
    balloon->setStyle(Balloon::STYLE_RED);
    balloon->setScl(0.5, 0.5);
    balloon->setLoc(0, 150);
    balloon->setLayer(q->layer);

    // The string: each frame a line from the balloon to the monkey's hand,
    // the balloon turned to hang along it.
    auto string = newProp(q->context);
    auto stringColor = std::make_shared<engine::Color>(engine::Color{1, 1, 1, 1});
    std::weak_ptr<Balloon> weakBalloon = balloon;
    // The balloon is held weakly, so this callback does not keep it alive. String and balloon are
    // both children of the group and the string stays at its origin, so the balloon's location can
    // be used directly as a drawing point.
    auto stringDeck = attachDrawingDeck(*q->context, *string, *stringColor,
                                        [weakBalloon, stringColor](engine::Canvas& canvas, int) {
                                            auto b = weakBalloon.lock();
                                            if (!b) return;
                                            engine::Vec2 at = b->getLoc();
                                            canvas.setColor(*stringColor);
                                            canvas.setPenWidth(1);
                                            canvas.strokePolygon({at, {kHandX, kHandY}});
                                            // Drawing also turns the balloon, so the tilt follows
                                            // its sway without a thread of its own. The +90 is
                                            // there because the balloon is upright when the hand
                                            // is straight below it.
                                            b->setRot(line::angle(at.x, at.y, kHandX, kHandY) + 90);
                                        });
    stringDeck->setRect({-64, -64, 64, 64});
    string->setLayer(q->layer);

    // The shadow stays out of the group: it must stay at ground level while the monkey bobs, sinks
    // and falls, and so needs a drift of its own.
    for (const auto& child :
         std::vector<std::shared_ptr<Transform>>{string, monkey, eyeLeft, eyeRight, balloon})
        group->insertChild(child);

    auto moves = std::make_shared<Moves>();
    auto pastBoundary = [group] { return group->getLoc().x >= RED_BALLOON_BOUNDARY; };

    q->makeFailState({.wait = 2});
    q->makeWinState(0);
    q->initialState = q->addState([q, group, shadow, moves, pastBoundary](const ScriptArgs&) {
        moves->drift = group->moveLoc(930, 0, 12, Ease::Linear);
        // Same distance, time and easing as the group's drift, so the shadow keeps its 50 units
        // behind the group's x.
        moves->shadowDrift = shadow->moveLoc(930, 0, 12, Ease::Linear);
        for (;;) {
            util::wait();
            // Still in this state at the far side means that the balloon was never touched: a fail
            // without coordinates.
            if (pastBoundary()) return q->failNoCoord();
        }
    });
    // The first touch decides nothing yet. The drift begun in the initial state carries on, and
    // the touch is kept so that the win, seconds later, is reported with its coordinates.
    auto firstTouchState =
        q->addState([q, balloon, group, moves, pastBoundary](const ScriptArgs& args) {
            Decision touch = Question::decisionOf(args);
            testMgr.setPass(nullptr);
            testMgr.setFail(balloon);
            moves->shrink = balloon->seekScl(0.4, 0.4, 2, Ease::EaseIn);
            // Adds to the bob, which runs on the same group: afterwards the monkey floats between
            // 25 and 35 below its starting height instead of 0 and 10.
            moves->sink = group->moveLoc(0, -25, 2, Ease::Linear);
            for (;;) {
                util::wait();
                if (pastBoundary()) return q->fsm->goTo(q->winState, touch);
            }
        });

    // A second machine for the monkey's body, so that it can bob or fall while q->fsm
    // independently goes through the question's states.
    auto monkeySm = newFsm(q->context);
    auto monkeyInitialState = q->addState([group, shadow, moves](const ScriptArgs&) {
        for (;;) {
            util::wait();
            moves->bob = group->moveLoc(0, -10, ANIM_LENGTH, Ease::SoftSmooth);
            moves->shadowColor =
                shadow->seekColor(0.3, 0.3, 0.3, 0.3, ANIM_LENGTH, Ease::SoftSmooth);
            moves->shadowScale = shadow->seekScl(0.9, 0.9, ANIM_LENGTH, Ease::SoftSmooth);
            // Waiting for the bob alone is enough, as the shadow's moves last equally long. The
            // moves of -10 and +10 cancel out, so no round shifts the monkey's height.
            util::wait(moves->bob);
            moves->bob = group->moveLoc(0, 10, ANIM_LENGTH, Ease::SoftSmooth);
            moves->shadowColor =
                shadow->seekColor(0.2, 0.2, 0.2, 0.2, ANIM_LENGTH, Ease::SoftSmooth);
            moves->shadowScale = shadow->seekScl(1, 1, ANIM_LENGTH, Ease::SoftSmooth);
            util::wait(moves->bob);
        }
    });
    auto monkeyOnTargetState =
        q->addState([sad, monkey, sadAnim, eyeLeft, eyeRight](const ScriptArgs&) {
            // The eyes are separate props, which an animation played on the monkey's prop would
            // leave in place.
            eyeLeft->destroy();
            eyeRight->destroy();
            sad->play();
            playAnim(*monkey, sadAnim);
        });
    auto monkeyFallState = q->addState(
        [monkeySm, monkeyOnTargetState, monkey, group, shadow, moves](const ScriptArgs&) {
            // Must come before the seek below, or the drift, bob and sink would go on shifting the
            // group during the fall.
            moves->stopAll();
            stopAnim(*monkey);
            shadow->seekColor(0.3, 0.3, 0.3, 0.3, 0.5, Ease::SoftEaseOut);
            shadow->seekScl(0.8, 0.8, 0.5, Ease::SoftEaseOut);
            // The seek is absolute, so the current x is passed to make the fall vertical.
            util::wait(group->seekLoc(group->getLoc().x, -115, 0.5, Ease::SoftEaseOut));
            monkeySm->goTo(monkeyOnTargetState);
        });
    auto secondTouchState =
        q->addState([q, balloon, string, monkeySm, monkeyFallState](const ScriptArgs& args) {
            Decision touch = Question::decisionOf(args);
            balloon->setTouchEnabled(false);
            balloon->pop();
            string->destroy();
            // Leaves the bobbing state, whose loop would otherwise start new moves after stopAll.
            // The fall then runs alongside the fail state entered next.
            monkeySm->start(monkeyFallState);
            q->fsm->goTo(q->failState, touch);
        });

    balloon->onTouchDown = [q, deflate, firstTouchState, secondTouchState](double x, double y,
                                                                           int) {
        // The question's state tells the first touch from the second; in any other state, such as
        // after the result, a touch does nothing.
        auto state = q->fsm->getState();
        if (state == q->initialState) {
            deflate->play();
            q->decide(firstTouchState, x, y);
        } else if (state == firstTouchState) {
            q->decide(secondTouchState, x, y);
        }
    };

    q->setRun({.publishHooks =
                   [balloon] {
                       testMgr.setPass(balloon);
                       testMgr.setFail(nullptr);
                   },
               .start =
                   [q, monkey, monkeyAnim, monkeySm, monkeyInitialState, balloon] {
                       playAnim(*monkey, monkeyAnim, engine::AnimPlayer::Mode::PingPong);
                       monkeySm->start(monkeyInitialState);
                       q->startThread([balloon] {
                           for (;;) {
                               util::wait();
                               // A sway inside the group, on top of the drift: x goes from 0 to
                               // -15 and back, passing over the hand at -12.
                               util::wait(balloon->moveLoc(-15, 0, 3, Ease::SoftSmooth));
                               util::wait(balloon->moveLoc(15, 0, 3, Ease::SoftSmooth));
                           }
                       });
                   },
               .stop =
                   [monkey, monkeySm] {
                       stopAnim(*monkey);
                       // monkeySm is separate from the question's machine and is started here by
                       // hand, so it is stopped by hand too.
                       monkeySm->stop();
                   }});
}

} // namespace question7

} // namespace nimbo
