// Episode 1, scene 5, question 4: the apple stand. The text names the pink
// turtle, the green turtle and the apple in the reverse of the order in which
// they must be touched; all three must be touched before the pink turtle's
// animation ends.
#include "common/libs/log.h"
#include "common/libs/util.h"
#include "common/objects/anim.h"
#include "common/objects/rect.h"
#include "common/objects/spriteDeck.h"
#include "objects/metricMgr.h"
#include "objects/sounds.h"
#include "objects/testMgr.h"
#include "scenes/questions/question.h"

namespace nimbo {

namespace question25 {

constexpr const char* kStand = "resources/episode1/AppleStand.fla";
// Where the automatic player touches the two turtles.
constexpr double kPinkX = 100, kPinkY = -250;
constexpr double kGreenX = 100, kGreenY = -100;
// Where the turtles' sheet stage stands, so that each turtle's body covers
// its point.
constexpr double kGreenAt[2] = {60, -30};
constexpr double kPinkAt[2] = {-65, 0};

NIMBO_SCRIPT_FILES("scenes/questions/episode1/25",
                   {"resources/episode1/Br.Carnival.2.png", kStand});
NIMBO_SCRIPT("scenes/questions/episode1/25") {
    auto q = Question::make(sandbox, metricMgr.getLabel(1, 5, 4));
    auto appleFallSound = q->addSound(SOUND_APPLE_FALL);
    auto chomp = q->addSound(SOUND_CHOMP);
    auto humming = q->addSound(SOUND_PINKTURTLE_HUMMING);
    auto flirt = q->addSound(SOUND_PINKTURTLE_FLIRT);

    q->addBackground("resources/episode1/Br.Carnival.2.png");
    auto deck = loadSpriteDeck(*q->context, kStand);
    auto sprite = [&](int index, double x, double y, int priority) {
        auto prop = newProp(q->context);
        prop->setDeck(deck);
        prop->setIndex(index);
        prop->setLoc(x, y);
        prop->setPriority(priority);
        prop->setLayer(q->layer);
        return prop;
    };
    auto inside = newRect(q->context);
    inside->setBounds(-200, -60, 200, 150);
    inside->setColor(0.25, 0.14, 0.07, 1);
    inside->setFill(true);
    inside->setPriority(3);
    inside->setLayer(q->layer);
    auto stand = sprite(189, 0, 40, 4);
    stand->setScl(0.85, 0.85);
    sprite(190, 0, 40, 4); // the sign
    // The turtles' pictures share the sheet's stage: the green turtle's
    // eyes and eating frames stand where the green turtle does.
    auto appleFall = sprite(124, kGreenAt[0], kGreenAt[1], 9);
    auto pink = sprite(1, kPinkAt[0], kPinkAt[1], 11);
    // Her touch area is her body, not the notes she hums above it.
    pink->setBounds(90, -330, 240, -135);
    auto eyes = sprite(63, kGreenAt[0], kGreenAt[1], 10);
    auto eating = sprite(151, kGreenAt[0], kGreenAt[1], 9);
    eating->setVisible(false);
    auto apple = newProp(q->context);
    apple->setSize(60, 60);
    apple->setLoc(-45, 35);
    apple->setPriority(10);
    apple->setLayer(q->layer);

    auto pinkAnim = newAnim(q->context);
    pinkAnim->load(kStand, 1, 61);
    auto eyeAnim = newAnim(q->context);
    eyeAnim->load(kStand, 63, 122);
    auto fallAnim = newAnim(q->context);
    fallAnim->load(kStand, 124, 150);
    auto eatAnim = newAnim(q->context);
    eatAnim->load(kStand, 151, 187);

    auto text = q->addQuestionText(
        "Touch the pink turtle after touching the green turtle after touching the apple.");
    text->setPriority(100);

    auto animating = [eatAnim, fallAnim] { return eatAnim->isPlaying() || fallAnim->isPlaying(); };
    q->makeFailState({.then =
                          [animating] {
                              while (animating())
                                  util::wait();
                          },
                      .stampPriority = 100});
    q->makeWinState(0, [eatAnim] {
        while (eatAnim->isPlaying())
            util::wait();
    });

    // Each frame of a touch state: once the pink turtle has stopped, the
    // time is up (reported with the previous decisive touch, if any).
    auto timeUp = [q, pinkAnim](const Decision& previous) {
        if (pinkAnim->isPlaying()) return false;
        q->fsm->goTo(q->failState, previous);
        return true;
    };
    auto touchAppleState = q->addState([=](const ScriptArgs&) {
        testMgr.setPass(apple);
        testMgr.setFail(TestCondition::clickAt(kPinkX, kPinkY),
                        TestCondition::clickAt(kGreenX, kGreenY));
        playAnim(*pink, pinkAnim);
        playAnim(*eyes, eyeAnim);
        for (;;) {
            util::wait();
            if (timeUp(Decision{q->label, {}, {}})) return;
        }
    });
    auto touchGreenTurtleState = q->addState([=](const ScriptArgs& args) {
        Decision previous = Question::decisionOf(args);
        testMgr.setPass(TestCondition::clickAt(kGreenX, kGreenY));
        testMgr.setFail(TestCondition::clickAt(kPinkX, kPinkY));
        eyes->setVisible(false);
        eyes->setTouchEnabled(false);
        playAnim(*appleFall, fallAnim);
        for (;;) {
            util::wait();
            if (timeUp(previous)) return;
        }
    });
    auto touchPinkTurtleState = q->addState([=](const ScriptArgs& args) {
        Decision previous = Question::decisionOf(args);
        testMgr.setPass(TestCondition::clickAt(kPinkX, kPinkY));
        testMgr.setFail(nullptr);
        eating->setVisible(true);
        playAnim(*eating, eatAnim);
        bool out = false;
        util::waitSeconds(1, [&] { out = out || timeUp(previous); });
        if (out) return;
        chomp->play();
        for (;;) {
            util::wait();
            if (timeUp(previous)) return;
        }
    });

    apple->onTouchDown = [q, appleFallSound, touchAppleState,
                          touchGreenTurtleState](double x, double y, int) {
        print("apple touched");
        if (q->fsm->getState() != touchAppleState) return;
        appleFallSound->play();
        q->decide(touchGreenTurtleState, x, y);
    };
    appleFall->onTouchDown = [q, appleFall, touchAppleState, touchGreenTurtleState,
                              touchPinkTurtleState](double x, double y, int) {
        print("green turtle touched");
        auto state = q->fsm->getState();
        if (state == touchAppleState) return q->fail(x, y);
        if (state != touchGreenTurtleState) return;
        appleFall->setVisible(false);
        q->decide(touchPinkTurtleState, x, y);
    };
    pink->onTouchDown = [q, flirt, touchAppleState, touchGreenTurtleState,
                         touchPinkTurtleState](double x, double y, int) {
        print("pink turtle touched");
        auto state = q->fsm->getState();
        if (state == touchAppleState || state == touchGreenTurtleState) return q->fail(x, y);
        if (state != touchPinkTurtleState) return;
        flirt->play();
        q->win(x, y);
    };

    q->setRun({.startInitialState = false, .start = [q, humming, touchAppleState] {
                   q->fsm->goTo(touchAppleState);
                   humming->play();
               }});
}

} // namespace question25

} // namespace nimbo
