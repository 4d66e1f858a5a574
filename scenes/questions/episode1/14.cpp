// Episode 1, scene 3, question 4: how many fish are in the bowl? The bowl
// swims in ping-pong play beside four answer circles; "3" is right.
#include "common/objects/anim.h"
#include "common/objects/button.h"
#include "common/objects/spriteDeck.h"
#include "common/objects/touchMgr.h"
#include "objects/metricMgr.h"
#include "objects/testMgr.h"
#include "scenes/questions/question.h"

namespace nimbo {

namespace question14 {

constexpr const char* kBowl = "resources/episode1/fishbowl.fla";
constexpr double ANSWER_SIZE = 65;
constexpr double kCircleX = 385;
constexpr int kRight = 2; // the third circle from the top: "3"

NIMBO_SCRIPT_FILES("scenes/questions/episode1/14",
                   {"resources/episode1/Br.Carnival.2.png", kBowl, "resources/stickers.fla"});
NIMBO_SCRIPT("scenes/questions/episode1/14") {
    auto q = Question::make(sandbox, metricMgr.getLabel(1, 3, 4));

    q->addBackground("resources/episode1/Br.Carnival.2.png");
    auto bowl = q->addSprite(kBowl, 1);
    auto swim = newAnim(q->context);
    swim->load(kBowl);
    q->addQuestionText("How many fish are in the bowl?");

    auto circles = q->addAnswerCircles(
        {{"1", kCircleX, 140}, {"2", kCircleX, 10}, {"3", kCircleX, -120}, {"4", kCircleX, -250}},
        q->rightAnswer(kRight), {.answerSize = ANSWER_SIZE});

    q->makeFailState();
    q->makeWinState(0.1);

    // No first state: the deciding release starts the machine.
    q->setRun({.publishHooks =
                   [circles] {
                       testMgr.setPass(circles[2].circle);
                       testMgr.setFail(circles[0].circle, circles[1].circle, circles[3].circle);
                   },
               .singleFinger = true,
               .start = [bowl, swim] { playAnim(*bowl, swim, engine::AnimPlayer::Mode::PingPong); },
               .stop = [bowl] { stopAnim(*bowl); }});
}

} // namespace question14

} // namespace nimbo
