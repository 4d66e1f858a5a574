// Episode 1, scene 1, question 5: the red balloon behind the blue one. A
// monkey hangs from two balloons; the red one drifts out from behind the blue
// one and back. Touching the red one lands the monkey on its target; the blue
// one, drawn over the red one, takes every touch where they overlap.
#include "common/libs/line.h"
#include "common/libs/util.h"
#include "common/objects/anim.h"
#include "common/objects/group.h"
#include "common/objects/touchMgr.h"
#include "engine/deck.h"
#include "objects/balloon.h"
#include "objects/metricMgr.h"
#include "objects/sounds.h"
#include "objects/testMgr.h"
#include "scenes/questions/question.h"

namespace nimbo {

namespace question2 {

// Hangs balloons, strings and monkey in one group, so that floating, sinking and landing move them
// together while the shadow and the target stay on the ground. Two machines run side by side: the
// monkey's own floats it and later lands it, while the question's stays idle until a touch. A
// touched balloon first leads to a state that blocks further touches, stops some of the threads
// and plays the outcome, then hands the touch's position on to the win or fail state. A touch on
// the background fails at once.
constexpr const char* kMonkey = "resources/episode1/monkey.fla";
// The monkey's hand, where both strings end (group space).
constexpr double kHandX = -12, kHandY = 0;

// A balloon's string: a white line from the balloon to the hand, drawn every
// frame, which also turns the balloon to follow its string.
std::shared_ptr<Prop> makeString(Question& q, const std::shared_ptr<Balloon>& balloon,
                                 int priority) {
    auto string = newProp(q.context);
    auto deck = q.context->newRaw<engine::DrawDeck>("deck");
    deck->setRect({-64, -64, 64, 64});
    // Held weakly, so the string does not keep its balloon alive; once the balloon is gone the
    // callback draws nothing.
    std::weak_ptr<Balloon> weak = balloon;
    deck->setCallback([weak](engine::Canvas& canvas, int) {
        auto b = weak.lock();
        if (!b) return;
        // The balloon's location is used as it is, which works because string and balloon are
        // children of the same group and the string itself is never moved.
        engine::Vec2 at = b->getLoc();
        // Replaces the rotation given at creation. The red balloon at (41, 150) sees the hand at
        // about -109.5 degrees, and adding 90 tilts it by -19.5, close to its starting -18; a
        // balloon straight above the hand stands upright.
        b->setRot(line::angle(at.x, at.y, kHandX, kHandY) + 90);
        canvas.setColor({1, 1, 1, 1});
        canvas.setPenWidth(1);
        canvas.strokePolygon({{at.x, at.y}, {kHandX, kHandY}});
    });
    string->setDeck(deck);
    // Clears the callback once the prop's own destroy has run, so that the deck, which this lambda
    // holds on to, no longer draws the line or turns the balloon.
    string->destroy.override([deck](const Op<void()>::Super& super) {
        super();
        deck->setCallback(nullptr);
    });
    string->setPriority(priority);
    string->setLayer(q.layer);
    return string;
}

std::shared_ptr<Balloon> makeBalloon(Question& q, int style, double x, double rot, int priority) {
    auto balloon = newBalloon(q.context);
    balloon->setStyle(style);
    balloon->setScl(0.5, 0.5);
    balloon->setLoc(x, 150);
    balloon->setRot(rot);
    balloon->setPriority(priority);
    balloon->setLayer(q.layer);
    return balloon;
}

NIMBO_SCRIPT_FILES("scenes/questions/episode1/2",
                   {"resources/episode1/Br.Carnival.2.png", "resources/balloons.fla", kMonkey});
NIMBO_SCRIPT("scenes/questions/episode1/2") {
    auto q = Question::make(sandbox, metricMgr.getLabel(1, 1, 5));

    auto pop = q->addSound(SOUND_BALLOON_POP);
    auto rub = q->addSound(SOUND_BALLOON_RUB, 0.5);
    auto sad = q->addSound(SOUND_MONKEY_SAD);
    auto happy = q->addSound(SOUND_MONKEY_HAPPY);
    auto land = q->addSound(SOUND_MONKEY_LAND);
    auto worried = q->addSound(SOUND_MONKEY_WORRIED);

    auto background = q->addBackground("resources/episode1/Br.Carnival.2.png", 2);
    auto red = makeBalloon(*q, Balloon::STYLE_RED, 41, -18, 5);
    red->setHitPadding(20);
    // Priority 10 puts it over the red balloon's 5, and its string at 9 also passes in front of
    // the red one.
    auto blue = makeBalloon(*q, Balloon::STYLE_BLUE, -4, -3, 10);
    auto redString = makeString(*q, red, 4);
    auto blueString = makeString(*q, blue, 9);
    auto monkey = q->addSprite(kMonkey, 4, -60, -40);
    auto leftEye = q->addSprite(kMonkey, 38, -60, -40);
    auto rightEye = q->addSprite(kMonkey, 39, -60, -40);
    int priority = 95;
    for (const auto& prop : {monkey, leftEye, rightEye}) {
        prop->setScl(0.75, 0.75);
        // Gives 95, 96 and 97, which keeps both eyes above the monkey and all three above balloons
        // and strings.
        prop->setPriority(priority++);
    }
    q->addSprite(kMonkey, 231, -20, -250)->setPriority(7); // the landing target
    auto shadow = q->addSprite(kMonkey, 232, -46, -240);
    shadow->setPriority(8);
    shadow->setColor(0.3, 0.3, 0.3, 0.3);
    auto group = newGroup(q->context);
    for (const auto& prop : std::vector<std::shared_ptr<Prop>>{red, blue, redString, blueString,
                                                               monkey, leftEye, rightEye})
        group->insertChild(prop);
    q->addQuestionText("Touch the red balloon.");

    auto worriedAnim = newAnim(q->context);
    worriedAnim->load(kMonkey, 4, 38);
    auto landingAnim = newAnim(q->context);
    landingAnim->load(kMonkey, 42, 55);

    // The monkey's own machine: it floats until it lands.
    auto monkeyFsm = newFsm(q->context);
    // The float's current actions, kept where the landing state can reach them. Empty until the
    // floating state first runs, in which case the landing has nothing to stop.
    auto floats = std::make_shared<std::vector<ActionPtr>>();
    auto floatingState = q->addState([=](const ScriptArgs&) {
        // Down 10 and up 10 cancel out, so the group does not wander. The shadow shrinks and
        // darkens as the monkey sinks, then grows and fades as it rises; all three actions last
        // 1.2, so waiting for the first covers them.
        for (;;) {
            *floats = {group->moveLoc(0, -10, 1.2, Ease::SoftSmooth),
                       shadow->seekColor(0.3, 0.3, 0.3, 0.3, 1.2), shadow->seekScl(0.9, 0.9, 1.2)};
            util::wait((*floats)[0]);
            *floats = {group->moveLoc(0, 10, 1.2, Ease::SoftSmooth),
                       shadow->seekColor(0.2, 0.2, 0.2, 0.2, 1.2), shadow->seekScl(1, 1, 1.2)};
            util::wait((*floats)[0]);
        }
    });
    auto landingState = q->addState([=](const ScriptArgs&) {
        // Stopped first, or a float move still under way would pull the group and the shadow
        // against the landing moves.
        for (const auto& action : *floats)
            if (action) action->stop();
        shadow->seekColor(0.3, 0.3, 0.3, 0.3, 3);
        shadow->seekScl(0.8, 0.8, 3);
        // Seeks a fixed place instead of moving by a distance, so the monkey lands at the same
        // height wherever in its float it was caught.
        util::wait(group->seekLoc(0, -100, 3, Ease::SoftSmooth));
        land->play();
        // The eyes are separate props above the monkey, and the landing frames play on the monkey
        // alone, so they would stay drawn over it.
        leftEye->destroy();
        rightEye->destroy();
        util::wait(playAnim(*monkey, landingAnim));
        happy->play();
    });

    // The threads run starts, which the touched states stop in part.
    struct Threads {
        std::shared_ptr<Thread> rub, redDrift, blueSway;
    };
    // Shared because the states capture it now, while the threads are created only when the run
    // starts. The touched states use the entries without a null test, so the start hook must have
    // filled them.
    auto threads = std::make_shared<Threads>();
    auto redTouched = q->addState([=](const ScriptArgs& args) {
        // Takes the position of the touch from the arguments, so that the result reported after
        // the long wait still carries it.
        Decision decision = Question::decisionOf(args);
        touchMgr.setEnabled(false);
        // The blue balloon's sway is left running, as the monkey goes down hanging from it.
        threads->redDrift->stop();
        threads->rub->stop();
        pop->play();
        worried->stop();
        redString->destroy();
        red->pop();
        monkeyFsm->start(landingState);
        util::yieldOrRaise();
        // Holds back the win until the landing has been seen: 3 seconds go to the descent, the
        // other 2 to the landing frames and the happy sound.
        util::waitSeconds(5);
        q->decide(q->winState, decision.x, decision.y);
    });
    auto blueTouched = q->addState([=](const ScriptArgs& args) {
        Decision decision = Question::decisionOf(args);
        touchMgr.setEnabled(false);
        threads->blueSway->stop();
        threads->rub->stop();
        worried->stop();
        pop->play();
        sad->play();
        blue->pop();
        blueString->destroy();
        shadow->seekColor(0.75, 0.75, 0.75, 0.75, 3);
        shadow->seekScl(0.95, 0.95, 3);
        group->seekLoc(0, -40, 2, Ease::SoftSmooth);
        // Does not wait for the sinking (2) or the shadow's change (3) begun above; they play on
        // while the fail state, made with a wait of 3, takes over.
        q->decide(q->failState, decision.x, decision.y);
    });
    q->makeFailState({.wait = 3});
    q->makeWinState(0);

    red->onTouchDown = [q, redTouched](double x, double y, int) { q->decide(redTouched, x, y); };
    blue->onTouchDown = [q, blueTouched](double x, double y, int) { q->decide(blueTouched, x, y); };
    background->onTouchDown = [q](double x, double y, int) { q->fail(x, y); };

    // The question has no initial state to start: the hooks are published here, and its machine
    // first gets a state from a touch.
    q->setRun({.publishHooks =
                   [red, blue, background] {
                       testMgr.setPass(red);
                       testMgr.setFail(blue, background);
                   },
               .startInitialState = false,
               .start =
                   [=] {
                       worried->play();
                       playAnim(*monkey, worriedAnim, engine::AnimPlayer::Mode::PingPong);
                       monkeyFsm->start(floatingState);
                       // Sounds at 3, 9, 15 seconds and so on, about halfway through each 6 second
                       // leg of the red balloon's drift, when it passes behind the blue one.
                       threads->rub = q->startThread([rub] {
                           for (;;) {
                               util::waitSeconds(3);
                               rub->play();
                               util::waitSeconds(3);
                           }
                       });
                       threads->redDrift = q->startThread([red] {
                           for (;;) {
                               // Goes from x 41 to -59 and back in 12 seconds, while the blue one
                               // sways between -4 and -19 in 6. After the first leg the red
                               // balloon is therefore about 55 to the left of the blue one, having
                               // started 45 to its right.
                               util::wait(red->moveLoc(-100, 0, 6, Ease::SoftSmooth));
                               util::wait(red->moveLoc(100, 0, 6, Ease::SoftSmooth));
                           }
                       });
                       threads->blueSway = q->startThread([blue] {
                           for (;;) {
                               util::wait(blue->moveLoc(-15, 0, 3, Ease::SoftSmooth));
                               util::wait(blue->moveLoc(15, 0, 3, Ease::SoftSmooth));
                           }
                       });
                   },
               .stop =
                   [monkey, monkeyFsm] {
                       // The ping-pong animation and the floating loop have no end of their own,
                       // and the monkey's machine is separate from the question's, so both are
                       // stopped here.
                       stopAnim(*monkey);
                       monkeyFsm->stop();
                   }});
}

} // namespace question2

} // namespace nimbo
