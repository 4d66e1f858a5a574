// Episode 1, scene 3, question 3: four balloons to be touched from right to
// left. The red-balloon rule comes first: whenever a red balloon is on the
// screen it must be touched before anything else, so the order is red (the
// leftmost), then green, yellow and blue from the right.
#include "common/libs/util.h"
#include "common/objects/spriteDeck.h"
#include "objects/balloon.h"
#include "objects/metricMgr.h"
#include "objects/testMgr.h"
#include "scenes/questions/episode1/balloonOrder.h"
#include "scenes/questions/question.h"

#include <map>

namespace nimbo {

namespace question4 {

constexpr double BALLOON_SCALE = 0.75;
constexpr int kStringSprite = 8;
// The string hangs from the balloon's knot, in the balloon's own units.
constexpr double kStringY = -225;

// A balloon's float: after its delay it bobs by the two moves (soft-smooth),
// one frame between rounds.
struct Float {
    double delay;
    double first, firstSeconds;
    double second, secondSeconds;
};

struct Entry {
    int style;
    double x, y;
    Float bob;
};

// From left to right.
constexpr Entry kBalloons[] = {
    {Balloon::STYLE_RED, -350, 0, {0.2, 17, 1.9, -17, 2.2}},
    {Balloon::STYLE_BLUE, -125, 14, {0.15, -14, 1.9, 16, 1.7}},
    {Balloon::STYLE_YELLOW, 125, 0, {0.1, 15, 1.8, -15, 2.014}},
    {Balloon::STYLE_GREEN, 350, 18, {0.17, -18, 2.2, 18, 2}},
};

struct Balloons {
    std::map<int, std::shared_ptr<Balloon>> byStyle;
    std::map<int, std::shared_ptr<Thread>> floats;
    int position = 1; // the place in the order of the next touch

    // Pass: the balloon expected now; fail: every one after it.
    void publish() const {
        std::vector<TestCondition> pass, fail;
        for (std::size_t i = std::size_t(position - 1); i < kBalloonOrder.size(); ++i)
            (i == std::size_t(position - 1) ? pass : fail)
                .push_back(TestCondition::touch(byStyle.at(kBalloonOrder[i])));
        testMgr.setPassList(pass);
        testMgr.setFailList(fail);
    }
};

NIMBO_SCRIPT_FILES("scenes/questions/episode1/4",
                   {"resources/episode1/Br.Field.3.png", "resources/balloons.fla"});
NIMBO_SCRIPT("scenes/questions/episode1/4") {
    auto q = Question::make(sandbox, metricMgr.getLabel(1, 3, 3));

    q->addBackground("resources/episode1/Br.Field.3.png", 1);
    q->addQuestionText("Touch the balloons from right to left.");

    auto b = std::make_shared<Balloons>();
    std::weak_ptr<Balloons> weak = b;
    auto strings = loadSpriteDeck(*q->context, Balloon::kSheet);
    for (const Entry& entry : kBalloons) {
        auto balloon = newBalloon(q->context);
        balloon->setStyle(entry.style);
        balloon->setScl(BALLOON_SCALE, BALLOON_SCALE);
        balloon->setLoc(entry.x, entry.y);
        balloon->setPriority(3);
        balloon->setLayer(q->layer);
        // The string follows its balloon.
        auto string = newProp(q->context);
        string->setDeck(strings);
        string->setIndex(kStringSprite);
        string->setParent(balloon);
        string->setLoc(0, kStringY);
        string->setPriority(2);
        string->setLayer(q->layer);
        b->byStyle[entry.style] = balloon;

        int style = entry.style;
        balloon->onTouchDown = [q, weak, style, string](double x, double y, int) {
            auto balloons = weak.lock();
            if (!balloons) return;
            if (auto thread = balloons->floats[style]) thread->stop();
            balloons->byStyle.at(style)->pop();
            string->destroy();
            switch (balloonAnswer(style, balloons->position++)) {
            case BalloonAnswer::Next:
                balloons->publish();
                break;
            case BalloonAnswer::Fail:
                q->fail(x, y);
                break;
            case BalloonAnswer::Win:
                q->win(x, y);
                break;
            }
        };
    }

    q->makeFailState();
    q->makeWinState(0.25);

    // The machine is left unstarted: the deciding touch starts it.
    q->setRun({.publishHooks = [b] { b->publish(); },
               .startInitialState = false,
               .start =
                   [q, b] {
                       for (const Entry& entry : kBalloons) {
                           auto balloon = b->byStyle.at(entry.style);
                           const Float bob = entry.bob;
                           b->floats[entry.style] = q->startThread([balloon, bob] {
                               util::waitSeconds(bob.delay);
                               for (;;) {
                                   util::wait(balloon->moveLoc(0, bob.first, bob.firstSeconds,
                                                               Ease::SoftSmooth));
                                   util::wait(balloon->moveLoc(0, bob.second, bob.secondSeconds,
                                                               Ease::SoftSmooth));
                                   util::wait();
                               }
                           });
                       }
                   }});
}

} // namespace question4

} // namespace nimbo
