// Episode 1, scene 1, question 4: how many times. The question's own
// sentence holds the word "this" three times: once in quotation marks and
// twice in a row across the line break, where the doubled word is easy to
// overlook. The numbers' sizes differ to distract; only "3" passes.
#include "objects/metricMgr.h"
#include "objects/testMgr.h"
#include "scenes/questions/question.h"

namespace nimbo {

NIMBO_SCRIPT_FILES("scenes/questions/episode1/15",
                   {"resources/episode1/CarnivalBrBlur.png", "resources/stickers.fla"});
NIMBO_SCRIPT("scenes/questions/episode1/15") {
    auto q = Question::make(sandbox, metricMgr.getLabel(1, 1, 4));

    q->addBackground("resources/episode1/CarnivalBrBlur.png");
    q->addQuestionText("How many times is \"this\" in this\n"
                       "this sentence?");
    auto circles = q->addAnswerCircles({{"1", -260, 30, 16, 200},
                                        {"2", 210, 70, 36, 200},
                                        {"3", -40, -150, 24, 200},
                                        {"4", 320, -140, 40, 250}},
                                       q->rightAnswer(2), {.hitPadding = 20, .buttons = true});

    q->makeFailState();
    q->makeWinState(0);

    q->setRun({.publishHooks =
                   [circles] {
                       testMgr.setPass(circles[2].circle);
                       testMgr.setFail(circles[0].circle, circles[1].circle, circles[3].circle);
                   },
               .singleFinger = true});
}

} // namespace nimbo
