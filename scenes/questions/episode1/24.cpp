// Episode 1, scene 1, question 3: the green light. A light sweeps along the
// strip and back; the button, pressed while one of the green lights 11 to 14
// is lit, sends the pink turtle's car round the loop. Too early and the car
// rolls back; too late and it stops upside down at the top of the loop.
#include "common/libs/util.h"
#include "common/objects/group.h"
#include "objects/metricMgr.h"
#include "objects/nimboButton.h"
#include "objects/sounds.h"
#include "objects/testMgr.h"
#include "scenes/questions/question.h"

namespace nimbo {

namespace question24 {

constexpr const char* kSheet = "resources/episode1/RollerCoaster-GreenLight.fla";
// The strip's sprite with no light lit; light n is sprite kNoLight + n.
constexpr int kNoLight = 4;
constexpr int kFirstGreen = 11, kLastGreen = 14;

NIMBO_SCRIPT_FILES("scenes/questions/episode1/24",
                   {"resources/episode1/Br.Carnival.2.png", kSheet});
NIMBO_SCRIPT("scenes/questions/episode1/24") {
    auto q = Question::make(sandbox, metricMgr.getLabel(1, 1, 3));

    auto whoosh = q->addSound(SOUND_WHOOSH);
    auto whoohoo = q->addSound(SOUND_PINKTURTLE_WHOOHOO);
    auto scream = q->addSound(SOUND_PINKTURTLE_SCREAM);

    q->addBackground("resources/episode1/Br.Carnival.2.png");
    q->addSprite(kSheet, 33); // the back of the track
    auto car = q->addSprite(kSheet, 32, -400, -95);
    car->setScl(1.3, 1.3);
    q->addSprite(kSheet, 30)->setPriority(5); // the front of the track
    q->addSprite(kSheet, 29, 0, 185);         // the light bar
    auto strip = q->addSprite(kSheet, kNoLight, 0, 185);
    auto button = newNimboButton(q->context);
    button->setStyle(NimboButton::STYLE_RED);
    button->setScl(0.25, 0.25);
    button->setHitPadding(25);
    button->setLoc(0, -256);
    button->setLayer(q->layer);
    q->addQuestionText("Hit the button when a green light is lit.");

    // The loop the car runs round, turning about the loop's centre.
    auto loop = newGroup(q->context);
    loop->setLoc(-130, 20);

    auto litLight = [strip] { return strip->getIndex() - kNoLight; };

    q->initialState = q->addState([=](const ScriptArgs&) {
        int step = 1;
        for (;;) {
            util::yieldOrRaise();
            util::waitSeconds(0.017);
            int sprite = strip->getIndex();
            strip->setIndex(sprite + step);
            if (sprite <= kNoLight + 2)
                step = 1;
            else if (sprite >= kNoLight + 23)
                step = -1;
            int n = litLight();
            if (n >= kFirstGreen && n <= kLastGreen) {
                testMgr.setPass(button);
                testMgr.setFail();
            } else {
                testMgr.setPass();
                testMgr.setFail(button);
            }
        }
    });

    // The start the three closing states share: the car glides to the foot
    // of the loop and joins the loop's group at `depth` below its centre.
    auto intoTheLoop = [car, loop](double depth) {
        util::wait(car->seekLoc(-130, -95, 0.3, Ease::Linear));
        car->setLoc(0, -depth);
        loop->insertChild(car);
    };
    q->winState = q->addState([=](const ScriptArgs& args) {
        Decision decision = Question::decisionOf(args);
        intoTheLoop(110);
        util::wait(loop->moveRot(360, 1.2, Ease::Linear));
        car->setPriority(20);
        car->moveLoc(900, 0, 7, Ease::EaseIn);
        util::waitSeconds(2.5);
        metricMgr.passQuestion(q->label, decision.x, decision.y);
        q->scene->setEvent(EVENT_PASS);
    });
    auto failStateUnderShoot = q->addState([=](const ScriptArgs& args) {
        Decision decision = Question::decisionOf(args);
        intoTheLoop(113);
        q->addFailStamp({});
        util::wait(loop->moveRot(160, 1.2, Ease::EaseIn));
        util::wait(loop->moveRot(-160, 1.2, Ease::EaseOut));
        util::wait(car->moveLoc(-250, 0, 1.3, Ease::EaseIn));
        metricMgr.failQuestion(q->label, decision.x, decision.y);
        q->scene->setEvent(EVENT_FAIL);
    });
    auto failStateOverShoot = q->addState([=](const ScriptArgs& args) {
        Decision decision = Question::decisionOf(args);
        intoTheLoop(113);
        q->addFailStamp({});
        util::wait(loop->moveRot(180, 1.2, Ease::SoftEaseIn));
        util::waitSeconds(0.2);
        metricMgr.failQuestion(q->label, decision.x, decision.y);
        q->scene->setEvent(EVENT_FAIL);
    });

    // The press decides: the sweep freezes where it is, so the light read is the light shown.
    button->onTouchDown = [=](double x, double y, int) {
        q->fsm->stop();
        whoosh->play();
        int n = std::max(litLight(), 0);
        button->setTouchEnabled(false);
        if (n < kFirstGreen) {
            q->decide(failStateUnderShoot, x, y);
        } else if (n <= kLastGreen) {
            whoohoo->play();
            q->decide(q->winState, x, y);
        } else {
            scream->play();
            q->decide(failStateOverShoot, x, y);
        }
    };

    q->setRun({.publishHooks =
                   [] {
                       testMgr.setPass();
                       testMgr.setFail();
                   },
               .switchTouches = false});
}

} // namespace question24

} // namespace nimbo
