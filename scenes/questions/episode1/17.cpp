// Episode 1, scene 4, question 2: the birds on the ferris wheel. Only the
// wheel's top shows; the player waits 12 s while it brings the empty cart up
// from below, and meanwhile birds ride past on the rim and in the carts.
// Then: how many birds were there? Five (two on the rim, one in a cart, two
// in another); the fourth cart, hidden while the question plays, has none.
// From the second visit on, "skip..." jumps straight to the counting.
#include "common/libs/util.h"
#include "common/objects/group.h"
#include "objects/metricMgr.h"
#include "objects/sky.h"
#include "objects/sounds.h"
#include "objects/stateMgr.h"
#include "objects/testMgr.h"
#include "scenes/questions/episode1/scene4.h"
#include "scenes/questions/question.h"

#include <array>
#include <vector>

namespace nimbo {

namespace question17 {

constexpr const char* kBirds = "resources/episode1/HowManyBirds.fla";
constexpr double ANSWER_SIZE = 70;
// Sprites of the sheet.
constexpr int kEmptyCart = 1, kWheel = 7, kBird = 5;
// The wheel's angle at load, its turn up to the counting, and the closing turn.
constexpr double kStartAngle = -45, kTurn = 225, kTurnSeconds = 12, kStopAngle = 180;
constexpr double kClosingTurn = 8, kClosingSeconds = 1;

// The wheel: its group, the carts that hang upright as it turns, and the
// turning actions of the wait (the group's and each cart's).
struct Wheel {
    std::shared_ptr<Group> group;
    std::vector<std::shared_ptr<Prop>> carts;
    std::vector<ActionPtr> turning;

    void setAngle(double angle) {
        group->setRot(angle);
        for (const auto& cart : carts)
            cart->setRot(-angle);
    }
    // Turns the wheel by `angle` and every cart back by as much; the group's action first.
    std::vector<ActionPtr> turn(double angle, double seconds) {
        std::vector<ActionPtr> actions = {group->moveRot(angle, seconds, Ease::Linear)};
        for (const auto& cart : carts)
            actions.push_back(cart->moveRot(-angle, seconds, Ease::Linear));
        return actions;
    }
    bool turningActive() const {
        for (const auto& action : turning)
            if (action->isActive() && !action->isDone()) return true;
        return false;
    }
};

NIMBO_SCRIPT_FILES("scenes/questions/episode1/17",
                   {"resources/episode1/Br.Carnival.2.png", kBirds, "resources/stickers.fla"});
NIMBO_SCRIPT("scenes/questions/episode1/17") {
    const std::string label = metricMgr.getLabel(1, 4, 2);
    auto q = Question::make(sandbox, label);

    auto turning = q->addSound(SOUND_FERRISWHEEL);
    auto stopping = q->addSound(FERRIS_WHEEL_STOP);

    auto sky = newBlueSky(q->context);
    sky->setLayer(q->layer);
    q->addBackground("resources/episode1/Br.Carnival.2.png", 1)->setLoc(0, -220);
    auto question = q->addQuestionText("");

    auto wheel = std::make_shared<Wheel>();
    wheel->group = newGroup(q->context);
    wheel->group->setLoc(0, -700);
    auto inWheel = [&](int sprite, double x, double y, int priority) {
        auto prop = q->addSprite(kBirds, sprite, x, y);
        prop->setPriority(priority);
        wheel->group->insertChild(prop);
        return prop;
    };
    inWheel(kWheel, 0, 0, 2);
    // The carts, the hidden one (sprite 3) among them, and the empty one.
    std::shared_ptr<Prop> hiddenCart;
    for (const auto& [sprite, x, y] : std::array<std::array<double, 3>, 4>{
             {{2, 0, 670}, {4, 610, 0}, {3, -610, 0}, {kEmptyCart, 0, -585}}}) {
        auto cart = inWheel(int(sprite), x, y, 3);
        if (sprite == 3) hiddenCart = cart;
        wheel->carts.push_back(cart);
    }
    inWheel(kBird, -462, 462, 4)->setRot(45);
    auto mirrored = inWheel(kBird, -350, 553, 4);
    mirrored->setRot(38);
    mirrored->setScl(-1, 1);
    wheel->setAngle(kStartAngle);

    // The wheel's own machine: its first state hides the cart of sprite 3,
    // its end state (the closing turn) shows it again.
    auto wheelFsm = newFsm(q->context);
    auto hiddenState =
        q->addState([hiddenCart](const ScriptArgs&) { hiddenCart->setVisible(false); });
    auto endState = q->addState([hiddenCart](const ScriptArgs&) { hiddenCart->setVisible(true); });
    wheelFsm->start(hiddenState);

    auto circles = q->addAnswerCircles(
        {{"3", -300, 125, 22}, {"4", -100, 125, 22}, {"5", 100, 125, 22}, {"6", 300, 125, 22}},
        q->rightAnswer(2), {.answerSize = ANSWER_SIZE});
    // Over the background, whose top edge crosses them.
    for (const auto& c : circles) {
        c.circle->setPriority(50);
        c.number->setPriority(51);
        c.circle->setLayer(nullptr);
        c.number->setLayer(nullptr);
        c.circle->setTouchEnabled(false);
    }

    auto skip = placeSkip(*q, label);

    auto stopState = q->addState([=](const ScriptArgs&) {
        wheel->setAngle(kStopAngle);
        turning->stop();
        stopping->play();
        skip->setVisible(false);
        skip->setTouchEnabled(false);
        question->setText("How many birds did you see?");
        for (const auto& c : circles) {
            c.circle->setLayer(q->layer);
            c.number->setLayer(q->layer);
            c.circle->setTouchEnabled(true);
        }
        testMgr.setPass(circles[2].circle);
        testMgr.setFail(circles[0].circle, circles[1].circle, circles[3].circle);
    });
    q->initialState = q->addState([=](const ScriptArgs&) {
        question->setText("Wait for the empty cart to come up to the top.");
        wheel->turning = wheel->turn(kTurn, kTurnSeconds);
        do
            util::wait();
        while (wheel->turningActive());
        q->fsm->goTo(stopState);
    });

    skip->onTouchDown = [q, wheel, stopState, label](double, double, int) {
        metricMgr.skip(label);
        for (const auto& action : wheel->turning)
            if (action->isActive()) action->stop();
        q->fsm->goTo(stopState);
    };

    q->makeFailState();
    q->makeWinState(0.1, [=] {
        turning->play();
        question->setVisible(false);
        for (const auto& c : circles) {
            c.circle->setVisible(false);
            c.circle->setTouchEnabled(false);
            c.number->setVisible(false);
        }
        wheelFsm->start(endState);
        auto closing = wheel->turn(kClosingTurn, kClosingSeconds);
        util::wait(closing[0]);
    });

    q->setRun({.publishHooks =
                   [q, skip] {
                       if (skip->isVisible())
                           testMgr.setPass(nullptr, skip);
                       else
                           testMgr.setPass();
                       testMgr.setFail(q->scene);
                   },
               .singleFinger = true,
               .start =
                   [q, label, turning] {
                       stateMgr.setShowSkipButton(label, true);
                       q->startLoop(turning);
                   }});
}

} // namespace question17

} // namespace nimbo
