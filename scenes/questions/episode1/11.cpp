// Episode 1, scene 4, question 1: the counted presses. Yellow twice and blue
// twice, with red as the fourth press: red comes fourth of five presses, so
// a player who stops after four presses never passes. The fifth release
// passes; a third yellow or blue, red at any other press, or anything but
// red at the fourth press fails at once.
#include "common/objects/touchMgr.h"
#include "objects/metricMgr.h"
#include "objects/nimboButton.h"
#include "objects/testMgr.h"
#include "scenes/questions/episode1/countedPresses.h"
#include "scenes/questions/question.h"

#include <array>

namespace nimbo {

NIMBO_SCRIPT_FILES("scenes/questions/episode1/11",
                   {"resources/episode1/CarnivalBrBlur.png", "resources/buttons.fla"});
NIMBO_SCRIPT("scenes/questions/episode1/11") {
    auto q = Question::make(sandbox, metricMgr.getLabel(1, 4, 1));

    q->addBackground("resources/episode1/CarnivalBrBlur.png");
    q->addQuestionText("Press yellow twice and blue twice.\nMake your fourth press red.");

    // Yellow, blue, red from left to right; their places in kPressColors.
    const std::array<int, 3> styles = {NimboButton::STYLE_YELLOW, NimboButton::STYLE_BLUE,
                                       NimboButton::STYLE_RED};
    std::array<std::shared_ptr<NimboButton>, 3> buttons;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto button = newNimboButton(q->context);
        button->setStyle(styles[i]);
        button->setScl(0.5, 0.5);
        button->setLoc(-300 + 300 * double(i), 0);
        button->setLayer(q->layer);
        buttons[i] = button;
    }
    auto buttonsOff = [buttons] {
        for (const auto& button : buttons)
            button->setTouchEnabled(false);
    };

    auto presses = std::make_shared<PressCount>();
    // The test lists after `total` presses: pass the colour the right
    // sequence wants next, fail the other two.
    auto publish = [buttons](int total) {
        PressColor next = nextRightPress(total);
        std::vector<TestCondition> fail;
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (PressColor(i) != next) fail.push_back(TestCondition::touch(buttons[i]));
        testMgr.setPass(buttons[std::size_t(next)]);
        testMgr.setFailList(fail);
    };

    q->makeFailState({.before = buttonsOff});
    q->makeWinState(0.2, buttonsOff);

    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto color = PressColor(i);
        std::weak_ptr<NimboButton> weak = buttons[i];
        buttons[i]->onTouchDown = [q, presses, color, weak](double x, double y, int) {
            if (presses->press(color) == PressVerdict::Fail) {
                if (auto button = weak.lock()) button->setTouchEnabled(false);
                q->fail(x, y);
            }
        };
        buttons[i]->onTouchUp = [q, presses, publish](double x, double y, int) {
            publish(presses->total);
            if (presses->total == kPassingPresses) q->win(x, y);
        };
    }

    // The machine is left unstarted: the deciding touch starts it.
    q->setRun({.publishHooks = [publish] { publish(0); }});
}

} // namespace nimbo
