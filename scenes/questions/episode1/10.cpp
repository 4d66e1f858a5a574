// Episode 1, scene 2, question 2: the characters, then the circle, the
// square and the diamond. No square is shown: the diamond, a square standing
// on one corner, is the square, so after the circle it is touched twice.
#include "objects/metricMgr.h"
#include "objects/testMgr.h"
#include "scenes/questions/question.h"

#include <array>
#include <map>

namespace nimbo {

namespace question10 {

constexpr const char* kStickers = "resources/stickers.fla";
// The stickers' sprites.
enum Sticker { TURTLE = 1, LADYBUG, GIRAFFE, DIAMOND, RECTANGLE, CIRCLE };
// The right sequence of touches.
constexpr std::array<int, 6> kSequence = {TURTLE, LADYBUG, GIRAFFE, CIRCLE, DIAMOND, DIAMOND};

NIMBO_SCRIPT_FILES("scenes/questions/episode1/10",
                   {"resources/episode1/CarnivalBrBlur.png", kStickers});
NIMBO_SCRIPT("scenes/questions/episode1/10") {
    auto q = Question::make(sandbox, metricMgr.getLabel(1, 2, 2));
    auto touch = q->touchSound();

    q->addBackground("resources/episode1/CarnivalBrBlur.png");
    // Sprite -> prop; the upper row left to right, then the lower row.
    auto items = std::make_shared<std::map<int, std::shared_ptr<Prop>>>();
    const std::array<std::array<double, 3>, 6> places = {{{TURTLE, -260, 60},
                                                          {LADYBUG, 0, 60},
                                                          {GIRAFFE, 260, 60},
                                                          {DIAMOND, -260, -170},
                                                          {RECTANGLE, 0, -170},
                                                          {CIRCLE, 260, -170}}};
    for (const auto& [sprite, x, y] : places) {
        auto item = q->addSprite(kStickers, int(sprite), x, y);
        item->setScl(0.8, 0.8);
        (*items)[int(sprite)] = item;
    }
    q->addQuestionText("Touch the three characters from left to right,\n"
                       "then the circle, the square and the diamond.",
                       19);

    // How many touches of the sequence are done.
    auto done = std::make_shared<std::size_t>(0);
    // The test hooks: pass the item expected next, fail every other one.
    auto publish = [items, done] {
        int next = kSequence[std::min(*done, kSequence.size() - 1)];
        std::vector<TestCondition> fail;
        for (const auto& [sprite, item] : *items)
            if (sprite != next) fail.push_back(TestCondition::touch(item));
        testMgr.setPass((*items)[next]);
        testMgr.setFailList(fail);
    };

    q->makeFailState();
    q->makeWinState(0.15);

    for (const auto& [sprite, item] : *items) {
        Prop* prop = item.get();
        int s = sprite;
        item->onTouchDown = [=](double x, double y, int) {
            prop->setScl(1, 1);
            touch->play();
            if (*done >= kSequence.size() || kSequence[*done] != s) {
                q->fail(x, y);
                return;
            }
            if (++*done == kSequence.size()) {
                q->win(x, y);
                return;
            }
            publish();
        };
        item->onTouchUp = [prop](double, double, int) { prop->setScl(0.8, 0.8); };
    }

    q->setRun({.publishHooks = publish});
}

} // namespace question10

} // namespace nimbo
