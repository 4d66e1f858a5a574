// Episode 1, scene 2, question 5: the balloons from lowest to highest. The
// four balloons rise at different speeds, so their order of height changes
// while they rise; each touch must be on a balloon that is lowest at that
// moment, and all four must be popped before the first reaches the top.
#include "common/libs/util.h"
#include "objects/balloon.h"
#include "objects/metricMgr.h"
#include "objects/sounds.h"
#include "objects/testMgr.h"
#include "scenes/questions/question.h"

#include <algorithm>

namespace nimbo {

namespace question13 {

// Where the balloons rise to, and the height at which the question fails.
constexpr double kRiseTo = 520, kTooHigh = 500;

struct Rising {
    std::shared_ptr<Balloon> balloon;
    double seconds; // the rise to kRiseTo
};

using Balloons = std::vector<Rising>;

// The balloons not yet popped whose height is the least among them.
std::vector<std::shared_ptr<Balloon>> lowest(const Balloons& balloons) {
    std::optional<double> least;
    for (const auto& [balloon, seconds] : balloons)
        if (!balloon->isPopped() && (!least || balloon->getLoc().y < *least))
            least = balloon->getLoc().y;
    std::vector<std::shared_ptr<Balloon>> found;
    for (const auto& [balloon, seconds] : balloons)
        if (!balloon->isPopped() && balloon->getLoc().y == *least) found.push_back(balloon);
    return found;
}

template <typename T> T drawOne(const std::vector<T>& items) {
    return items[std::size_t(util::randomInt(0, int(items.size()) - 1))];
}

// The test hooks: pass one of the lowest, fail one of the others still up.
void publish(const Balloons& balloons) {
    auto low = lowest(balloons);
    if (low.empty()) {
        testMgr.setPass();
        testMgr.setFail();
        return;
    }
    std::vector<std::shared_ptr<Balloon>> others;
    for (const auto& [balloon, seconds] : balloons)
        if (!balloon->isPopped() && std::find(low.begin(), low.end(), balloon) == low.end())
            others.push_back(balloon);
    testMgr.setPass(drawOne(low));
    if (others.empty())
        testMgr.setFail(nullptr);
    else
        testMgr.setFail(drawOne(others));
}

NIMBO_SCRIPT_FILES("scenes/questions/episode1/13",
                   {"resources/episode1/Br.Carnival.2.png", "resources/balloons.fla"});
NIMBO_SCRIPT("scenes/questions/episode1/13") {
    auto q = Question::make(sandbox, metricMgr.getLabel(1, 2, 5));

    auto popSound = q->addSound(SOUND_BALLOON_POP);
    q->addBackground("resources/episode1/Br.Carnival.2.png");
    auto balloon = [q](int style, double x, double y) {
        auto b = newBalloon(q->context);
        b->setStyle(style);
        b->setScl(0.75, 0.75);
        b->setLoc(x, y);
        b->setLayer(q->layer);
        return b;
    };
    auto leftOrange = balloon(Balloon::STYLE_ORANGE, -380, -80);
    auto rightOrange = balloon(Balloon::STYLE_ORANGE, 380, 0);
    auto green = balloon(Balloon::STYLE_GREEN, 100, -350);
    auto blue = balloon(Balloon::STYLE_BLUE, -120, -150);
    auto balloons = std::make_shared<Balloons>(
        Balloons{{green, 7.1}, {blue, 6.1}, {leftOrange, 8.1}, {rightOrange, 7.1}});
    q->addQuestionText("Touch the balloons from the lowest to the highest.");

    q->initialState = q->addState([=](const ScriptArgs&) {
        for (const auto& [b, seconds] : *balloons)
            b->seekLoc(b->getLoc().x, kRiseTo, seconds, Ease::Linear);
        for (;;) {
            util::yieldOrRaise();
            bool allPopped = std::all_of(balloons->begin(), balloons->end(),
                                         [](const Rising& r) { return r.balloon->isPopped(); });
            if (allPopped) {
                engine::Vec2 at = rightOrange->getLoc();
                q->win(at.x, at.y);
            } else if (std::any_of(balloons->begin(), balloons->end(), [](const Rising& r) {
                           return r.balloon->getLoc().y >= kTooHigh;
                       })) {
                q->failNoCoord();
            }
        }
    });
    q->makeFailState();
    q->makeWinState(0.5);

    for (const auto& [b, seconds] : *balloons) {
        Balloon* touched = b.get();
        b->onTouchDown = [=](double x, double y, int) {
            auto low = lowest(*balloons);
            bool right = std::any_of(low.begin(), low.end(),
                                     [touched](const auto& l) { return l.get() == touched; });
            popSound->play();
            touched->pop();
            if (!right) q->fail(x, y);
            publish(*balloons);
        };
    }

    q->setRun({.publishHooks = [balloons] { publish(*balloons); }});
}

} // namespace question13

} // namespace nimbo
