// Episode 1, scene 1, question 1: the red button. The player is to start by
// pressing the red button; its release passes, a touch anywhere else fails.
#include "objects/metricMgr.h"
#include "objects/nimboButton.h"
#include "objects/testMgr.h"
#include "scenes/questions/question.h"

namespace nimbo {

NIMBO_SCRIPT_FILES("scenes/questions/episode1/1",
                   {"resources/episode1/CarnivalBrBlur.png", "resources/buttons.fla"});
NIMBO_SCRIPT("scenes/questions/episode1/1") {
    auto q = Question::make(sandbox, metricMgr.getLabel(1, 1, 1));

    auto background = q->addBackground("resources/episode1/CarnivalBrBlur.png");
    q->addQuestionText("Start by pressing the red button.");
    auto button = newNimboButton(q->context);
    button->setStyle(NimboButton::STYLE_RED);
    button->setScl(0.75, 0.75);
    button->setLoc(0, -60);
    button->setLayer(q->layer);

    q->makeFailState();
    q->makeWinState();

    // A press that began on the button passes on its release, wherever it ends.
    button->onTouchUp = [q](double x, double y, int) { q->win(x, y); };
    background->onTouchDown = [q](double x, double y, int) { q->fail(x, y); };

    q->setRun({.publishHooks = [button] {
        testMgr.setPass(button);
        testMgr.setFail(TestCondition::clickAt(0, 300));
    }});
}

} // namespace nimbo
