// Episode 1, scene 2, question 1: hold until the top green light. While the
// button is held the column lights up light by light; letting go with
// exactly eight lights lit (the uppermost green one) passes. Holding on past
// the tenth light fails on its own.
#include "common/libs/util.h"
#include "common/objects/group.h"
#include "objects/metricMgr.h"
#include "objects/nimboButton.h"
#include "objects/sounds.h"
#include "objects/testMgr.h"
#include "scenes/questions/question.h"

namespace nimbo {

namespace question26 {

constexpr const char* kSheet = "resources/episode1/TopGreenLight.fla";
// The column's sprite with no light lit; n lights lit is sprite kNoLight + n.
constexpr int kNoLight = 1;
constexpr int kTopGreen = 8, kLastLight = 10;

// The wait after light n comes on.
double waitAfter(int n) {
    return n == 7 ? 0.4 : n == 8 ? 0.3 : 0.2;
}

NIMBO_SCRIPT_FILES("scenes/questions/episode1/26",
                   {"resources/episode1/Br.Carnival.2.png", kSheet, "resources/buttons.fla"});
NIMBO_SCRIPT("scenes/questions/episode1/26") {
    auto q = Question::make(sandbox, metricMgr.getLabel(1, 2, 1));

    auto lightOn = q->addSound(SOUND_LIGHT_ON);
    auto ding = q->addSound(SOUND_CORRECT_DING);

    q->addBackground("resources/episode1/Br.Carnival.2.png");
    q->addSprite(kSheet, 13); // the clown giraffe
    auto column = q->addSprite(kSheet, kNoLight);
    auto lectern = q->addSprite(kSheet, 12);
    auto button = newNimboButton(q->context);
    button->setStyle(NimboButton::STYLE_RED);
    button->setScl(0.4, 0.4);
    button->setLoc(-220, -55);
    button->setLayer(q->layer);
    auto stand = newGroup(q->context);
    stand->insertChild(lectern);
    stand->insertChild(button);
    stand->setLoc(0, -300);
    auto question = q->addQuestionText("");

    // The lights counted since the press (0 before it).
    auto lit = std::make_shared<int>(0);
    auto lights = std::make_shared<std::shared_ptr<Thread>>();

    q->initialState = q->addState([=](const ScriptArgs&) {
        util::wait(stand->moveLoc(0, 300, 0.5, Ease::Linear));
        question->setText("Hold the button until the top green light!");
        testMgr.setPass(TestCondition::holdOn(button));
    });
    q->makeFailState();
    q->makeWinState(0, [ding] {
        ding->play();
        util::waitSeconds(0.5);
    });

    button->onTouchDown = [=](double, double, int) {
        if (*lights) return;
        *lights = q->startThread([=] {
            for (;;) {
                util::yieldOrRaise();
                int n = ++*lit;
                if (n > kLastLight) {
                    q->failNoCoord();
                    return;
                }
                column->setIndex(kNoLight + n);
                lightOn->play();
                if (n == kTopGreen) {
                    testMgr.setPass(nullptr);
                    testMgr.setFail(button);
                }
                util::waitSeconds(waitAfter(n));
            }
        });
    };
    // The release stops the lights before deciding, so the count read is the count shown.
    button->onTouchUp = [=](double x, double y, int) {
        if (*lights) (*lights)->stop();
        if (*lit == kTopGreen)
            q->win(x, y);
        else if (q->fsm->getState() != q->failState)
            q->fail(x, y);
    };

    q->setRun({.publishHooks = [] {
        testMgr.setPass();
        testMgr.setFail();
    }});
}

} // namespace question26

} // namespace nimbo
