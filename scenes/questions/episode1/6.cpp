// Episode 1, scene 4, question 5: blue, green, orange. Two blue balloons
// float beside a green one; the blue meant is the smaller (the hint card
// said so). Behind the small blue hides an orange balloon, seen only once the
// small blue has popped; on a phone or tablet it then flies off, so the
// green and the orange must be popped before it has risen away.
#include "common/libs/util.h"
#include "common/objects/group.h"
#include "common/platform/environment.h"
#include "objects/balloon.h"
#include "objects/metricMgr.h"
#include "objects/sounds.h"
#include "objects/testMgr.h"
#include "scenes/questions/question.h"

namespace nimbo {

namespace question6 {

// How far the uncovered orange flies up on a device, in how long; it has
// escaped once its group is higher than kEscapeHeight.
constexpr double ORANGE_BALLOON_BOUNDARY = 420, kFlightSeconds = 1.1, kEscapeHeight = 350;
constexpr int kString = 8;

// A balloon in a group of its own (which bobs and flies), with its string.
struct Floating {
    std::shared_ptr<Group> group;
    std::shared_ptr<Balloon> balloon;
    std::shared_ptr<Prop> string;
};

Floating makeBalloon(Question& q, const std::shared_ptr<Layer>& layer, int style, double scale,
                     int priority, double x, double y, bool withString) {
    Floating f;
    f.group = newGroup(q.context);
    f.group->setLoc(x, y);
    f.balloon = newBalloon(q.context);
    f.balloon->setStyle(style);
    f.balloon->setScl(scale, scale);
    f.balloon->setPriority(priority);
    f.balloon->setLayer(layer);
    f.group->insertChild(f.balloon);
    if (withString) {
        // The string hangs from the balloon's knot (a balloon is 150 units
        // high, a string at scale 0.5 is 150).
        f.string = q.addSprite(Balloon::kSheet, kString, 0, -75 * scale - 75);
        f.string->setScl(0.5, 0.5);
        f.string->setPriority(2);
        f.string->setLayer(layer);
        f.group->insertChild(f.string);
    }
    return f;
}

// One bobbing round after another, one frame between rounds: a move of
// `first` in `firstSeconds`, then of `second` in `secondSeconds`, for every group.
void bob(const std::vector<std::shared_ptr<Group>>& groups, double delay, double first,
         double firstSeconds, double second, double secondSeconds) {
    util::waitSeconds(delay);
    for (;;) {
        for (auto [dy, seconds] : {std::pair{first, firstSeconds}, {second, secondSeconds}}) {
            std::vector<ActionPtr> moves;
            for (const auto& group : groups)
                moves.push_back(group->moveLoc(0, dy, seconds, Ease::SoftSmooth));
            for (const auto& move : moves)
                util::wait(move);
        }
        util::wait();
    }
}

NIMBO_SCRIPT_FILES("scenes/questions/episode1/6",
                   {"resources/episode1/Br.Carnival.2.png", "resources/balloons.fla"});
NIMBO_SCRIPT("scenes/questions/episode1/6") {
    auto q = Question::make(sandbox, metricMgr.getLabel(1, 4, 5));
    // The question's own layer holds the background and the text; the balloons are above it.
    auto balloons = newLayer(q->context);
    q->scene->pushLayer(balloons);

    auto pop = q->addSound(SOUND_BALLOON_POP);
    q->addBackground("resources/episode1/Br.Carnival.2.png");
    q->addQuestionText("Pop the blue balloon, then the green one,\nthen the orange one.");

    Floating largeBlue = makeBalloon(*q, balloons, Balloon::STYLE_BLUE, 0.65, 3, -230, 30, true);
    Floating green = makeBalloon(*q, balloons, Balloon::STYLE_GREEN, 0.75, 3, 0, 30, true);
    Floating smallBlue = makeBalloon(*q, balloons, Balloon::STYLE_BLUE, 0.5, 4, 230, 30, true);
    Floating orange = makeBalloon(*q, balloons, Balloon::STYLE_ORANGE, 0.4, 3, 230, 20, false);

    q->makeFailState({.stampPriority = 110, .stampLayer = balloons});
    q->makeWinState(0.15);

    // Every frame of the last two states: the orange escapes above kEscapeHeight.
    auto watchOrange = [q, group = orange.group] {
        for (;;) {
            if (group->getLoc().y > kEscapeHeight) q->failNoCoord();
            util::wait();
        }
    };
    auto orangeState = q->addState([=](const ScriptArgs&) {
        testMgr.setPass(orange.balloon);
        testMgr.setFail(largeBlue.balloon);
        watchOrange();
    });
    auto greenState = q->addState([=](const ScriptArgs&) {
        testMgr.setPass(green.balloon);
        testMgr.setFail(largeBlue.balloon, orange.balloon);
        if (DEVICE)
            orange.group->moveLoc(0, ORANGE_BALLOON_BOUNDARY, kFlightSeconds, Ease::SoftEaseOut);
        watchOrange();
    });
    q->initialState = q->addState([](const ScriptArgs&) {});

    // A touch pops the balloon (its own sound and the script's) and hides its string.
    auto popped = [pop](const Floating& f) {
        pop->play();
        f.balloon->pop();
        if (f.string) f.string->setVisible(false);
    };
    smallBlue.balloon->onTouchDown = [=](double x, double y, int) {
        popped(smallBlue);
        q->decide(greenState, x, y);
    };
    largeBlue.balloon->onTouchDown = [=](double x, double y, int) {
        popped(largeBlue);
        q->fail(x, y);
    };
    green.balloon->onTouchDown = [=](double x, double y, int) {
        popped(green);
        q->decide(q->fsm->getState() == greenState ? orangeState : q->failState, x, y);
    };
    orange.balloon->onTouchDown = [=](double x, double y, int) {
        popped(orange);
        q->decide(q->fsm->getState() == orangeState ? q->winState : q->failState, x, y);
    };

    q->setRun({.publishHooks =
                   [=] {
                       testMgr.setPass(smallBlue.balloon);
                       testMgr.setFail(largeBlue.balloon, green.balloon);
                   },
               .start =
                   [=] {
                       q->startThread([g = largeBlue.group] { bob({g}, 0.2, -14, 1.9, 14, 2.2); });
                       q->startThread([g = green.group] { bob({g}, 0.17, 14, 2, -14, 2.2); });
                       q->startThread([a = smallBlue.group, b = orange.group] {
                           bob({a, b}, 0.15, 14, 1.7, -14, 1.9);
                       });
                   }});
}

} // namespace question6

} // namespace nimbo
