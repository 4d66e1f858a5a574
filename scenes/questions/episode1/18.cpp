// Episode 1, scene 4, questions 3 and 4: the ride, in three steps. First the
// player pulls the ride's lever to its maximum setting, which is at the
// bottom; then touches the rightmost cart of the turning wheel; then the
// leftmost cart, which is not on the wheel at all but stands on the ground
// to its left. The wheel turns faster at every step.
#include "common/libs/util.h"
#include "common/objects/group.h"
#include "common/objects/touchMgr.h"
#include "objects/metricMgr.h"
#include "objects/sounds.h"
#include "objects/testMgr.h"
#include "scenes/questions/episode1/rideRules.h"
#include "scenes/questions/question.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace nimbo {

namespace question18 {

constexpr const char* kSheet = "resources/episode1/LeftmostCart.fla";
// Sprites of the sheet: the wheel's carts in wheel order, the rest.
constexpr std::array<int, 6> kWheelCarts = {6, 7, 4, 2, 5, 3};
constexpr int kGroundCart = 1, kWheel = 9, kScenery = 10, kLever = 11, kBox = 12;
// The wheel: its place and scale, the carts' distance from the hub, their
// scale and how far a cart's picture hangs below its hook (in sheet units).
constexpr double kWheelY = -50, kWheelScale = 1.2, kCartRadius = 170, kCartScale = 0.75;
constexpr double kCartDrop = 55;
// The wheel's angle at the start, and its turn per frame in each step.
constexpr double kStartAngle = 55;
constexpr std::array<double, 3> kTurnPerFrame = {0.15, 0.3, 0.45};
// The control box: below the view, rising into it for the first step.
constexpr double kBoxX = -350, kBoxY = -550, kBoxRise = 320, kBoxSeconds = 1;

// The turning wheel: each cart hangs in a frame of its own at its place on
// the wheel, which turns back as the wheel turns so that the cart stays
// upright. A cart's location is the middle of its picture.
struct Wheel {
    std::shared_ptr<Group> group;
    std::vector<std::shared_ptr<Group>> hangers;
    std::vector<std::shared_ptr<Prop>> carts;

    void turn(double angle) {
        group->addRot(angle);
        for (const auto& hanger : hangers)
            hanger->addRot(-angle);
    }
    void setAngle(double angle) { turn(angle - group->getRot()); }
    std::vector<double> cartXs() const {
        std::vector<double> xs;
        for (const auto& cart : carts)
            xs.push_back(cart->getWorldLoc().x);
        return xs;
    }
};

// What the hooks share: the step being played (1 to 3) and the lever's drag.
struct Ride {
    int step = 1;
    std::optional<double> dragY; // the world height of the last accepted move
};

NIMBO_SCRIPT_FILES("scenes/questions/episode1/18",
                   {"resources/episode1/Br.Carnival.2.png", kSheet});
NIMBO_SCRIPT("scenes/questions/episode1/18") {
    const std::string label1 = metricMgr.getLabel(1, 4, 3);
    const std::string label2 = metricMgr.getLabel(1, 4, 4, 1);
    const std::string label3 = metricMgr.getLabel(1, 4, 4, 2);
    auto q = Question::make(sandbox, label1);

    auto turning = q->addSound(SOUND_FERRISWHEEL, 0.4);
    auto speedUp = q->addSound(SOUND_SPEEDUP);
    auto speedUpHigher = q->addSound(SOUND_SPEEDUP_HIGHER);

    q->addBackground("resources/episode1/Br.Carnival.2.png");
    q->addSprite(kSheet, kScenery)->setPriority(1);
    auto question = q->addQuestionText("");

    auto wheel = std::make_shared<Wheel>();
    wheel->group = newGroup(q->context);
    wheel->group->setLoc(0, kWheelY);
    wheel->group->setScl(kWheelScale, kWheelScale);
    auto hub = q->addSprite(kSheet, kWheel);
    hub->setPriority(2);
    wheel->group->insertChild(hub);
    for (std::size_t i = 0; i < kWheelCarts.size(); ++i) {
        double angle = 60 * double(i) * std::numbers::pi / 180;
        auto hanger = newGroup(q->context);
        hanger->setLoc(kCartRadius * std::cos(angle), kCartRadius * std::sin(angle));
        wheel->group->insertChild(hanger);
        auto cart = q->addSprite(kSheet, kWheelCarts[i], 0, -kCartDrop * kCartScale);
        cart->setScl(kCartScale, kCartScale);
        cart->setPiv(0, -kCartDrop);
        cart->setPriority(3);
        hanger->insertChild(cart);
        wheel->hangers.push_back(hanger);
        wheel->carts.push_back(cart);
    }
    auto groundCart = q->addSprite(kSheet, kGroundCart);
    groundCart->setPriority(3);

    auto box = newGroup(q->context);
    box->setLoc(kBoxX, kBoxY);
    auto boxProp = q->addSprite(kSheet, kBox);
    boxProp->setScl(0.75, 0.75);
    boxProp->setPriority(5);
    box->insertChild(boxProp);
    auto lever = q->addSprite(kSheet, kLever, -52, kLeverStart);
    lever->setScl(0.8, 0.8);
    lever->setPriority(6);
    lever->setHitPadding(40);
    box->insertChild(lever);

    auto ride = std::make_shared<Ride>();

    q->makeFailState();
    q->makeWinState(0);

    auto leftCartState = q->addState([=](const ScriptArgs&) {
        speedUpHigher->play();
        question->setText("Now touch the leftmost cart.");
        testMgr.setPass(TestCondition::clickAt(-420, -270));
        testMgr.setFail(wheel->carts[0], wheel->carts[1], wheel->carts[2], wheel->carts[3],
                        wheel->carts[4], wheel->carts[5]);
        for (;;) {
            wheel->turn(kTurnPerFrame[2]);
            util::wait();
        }
    });
    auto rightCartState = q->addState([=](const ScriptArgs&) {
        speedUp->play();
        groundCart->setTouchEnabled(true);
        box->moveLoc(0, -kBoxRise, kBoxSeconds, Ease::EaseOut);
        question->setText("Touch the rightmost cart.");
        std::vector<std::size_t> published;
        for (;;) {
            wheel->turn(kTurnPerFrame[1]);
            std::vector<std::size_t> rightmost = rightmostCarts(wheel->cartXs());
            if (rightmost != published) {
                published = rightmost;
                std::vector<TestCondition> fail;
                for (std::size_t i = 0; i < wheel->carts.size(); ++i)
                    if (std::find(rightmost.begin(), rightmost.end(), i) == rightmost.end())
                        fail.push_back(TestCondition::touch(wheel->carts[i]));
                testMgr.setPass(wheel->carts[rightmost.back()]);
                testMgr.setFailList(fail);
            }
            util::wait();
        }
    });
    q->initialState = q->addState([=](const ScriptArgs&) {
        question->setText("Turn the ride up to its maximum setting.");
        auto rise = box->moveLoc(0, kBoxRise, kBoxSeconds, Ease::EaseOut);
        wheel->setAngle(kStartAngle);
        bool published = false;
        for (;;) {
            wheel->turn(kTurnPerFrame[0]);
            if (!published && rise->isDone()) {
                published = true;
                testMgr.setPass(TestCondition::dragTo(lever, -394, -207));
                testMgr.setFail(TestCondition::dragTo(lever, -363, -28));
            }
            util::wait();
        }
    });

    // The lever follows the finger up and down while it stays between its bounds.
    lever->onTouchDown = [q, ride](double, double y, int) {
        ride->dragY = q->layer->wndToWorld(0, y).y;
    };
    lever->onTouchMove = [q, ride, lever](double, double y, int) {
        if (!ride->dragY) return;
        double touchY = q->layer->wndToWorld(0, y).y;
        engine::Vec2 at = lever->getLoc();
        double height = leverAfterMove(at.y, touchY - *ride->dragY);
        if (height == at.y) return;
        lever->setLoc(at.x, height);
        ride->dragY = touchY;
    };
    lever->onTouchUp = [=](double x, double y, int) {
        ride->dragY.reset();
        if (!leverAtMaximum(lever->getLoc().y)) {
            q->decide(q->failState, x, y, label1);
            return;
        }
        lever->setTouchEnabled(false);
        ride->step = 2;
        Question::passStep({label1, x, y});
        q->fsm->goTo(rightCartState);
    };

    for (std::size_t i = 0; i < wheel->carts.size(); ++i) {
        wheel->carts[i]->onTouchDown = [=](double x, double y, int) {
            if (ride->step == 3) {
                q->decide(q->failState, x, y, label3);
            } else if (ride->step == 2) {
                std::vector<std::size_t> rightmost = rightmostCarts(wheel->cartXs());
                if (std::find(rightmost.begin(), rightmost.end(), i) == rightmost.end()) {
                    q->decide(q->failState, x, y, label2);
                    return;
                }
                ride->step = 3;
                Question::passStep({label2, x, y});
                q->fsm->goTo(leftCartState);
            }
        };
    }
    groundCart->onTouchDown = [=](double x, double y, int) {
        if (ride->step == 3)
            q->decide(q->winState, x, y, label3);
        else if (ride->step == 2)
            q->decide(q->failState, x, y, label2);
    };

    // Until the control box has risen there is nothing to touch.
    q->setRun({.publishHooks =
                   [] {
                       testMgr.setPass();
                       testMgr.setFail();
                   },
               .start =
                   [q, groundCart, turning] {
                       groundCart->setTouchEnabled(false);
                       q->startLoop(turning);
                   }});
}

} // namespace question18

} // namespace nimbo
