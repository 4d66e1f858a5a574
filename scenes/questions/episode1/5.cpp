// Episode 1, scene 4, the balloon hint (a card, no label): a blue balloon
// rises carrying a sign that says which of two blue balloons is meant, the
// smaller one. The card passes by itself after 4 s and reports nothing. From
// the second time the player reaches it, "skip..." in the bottom-right
// corner passes it at once and sends the skip.
#include "common/libs/util.h"
#include "common/objects/group.h"
#include "objects/balloon.h"
#include "objects/metricMgr.h"
#include "objects/skip.h"
#include "objects/stateMgr.h"
#include "objects/testMgr.h"
#include "scenes/questions/episode1/scene4.h"
#include "scenes/questions/question.h"

namespace nimbo {

namespace question5 {

constexpr const char* kSkipId = "balloon-hint";
// The card's own end: the seconds it shows, the rise and its length.
constexpr double kShowSeconds = 4, kRise = 1620, kRiseSeconds = 6;
// Sprites of the balloon sheet.
constexpr int kString = 8, kCaption = 21, kSign = 23;

NIMBO_SCRIPT_FILES("scenes/questions/episode1/5",
                   {"resources/episode1/Br.Carnival.2.png", "resources/balloons.fla"});
NIMBO_SCRIPT("scenes/questions/episode1/5") {
    auto q = Question::make(sandbox, "");

    q->addBackground("resources/episode1/Br.Carnival.2.png");

    auto hint = newGroup(q->context);
    auto balloon = newBalloon(q->context);
    balloon->setStyle(Balloon::STYLE_BLUE);
    balloon->setLoc(0, -300);
    auto string = q->addSprite(Balloon::kSheet, kString, 0, -450);
    string->setScl(0.5, 0.5);
    auto caption = q->addSprite(Balloon::kSheet, kCaption, 2, -320);
    caption->setScl(0.9, 0.9);
    auto sign = q->addSprite(Balloon::kSheet, kSign, 0, -600);
    sign->setScl(0.65, 0.4);
    auto text = q->addText("Blue? The smaller one!", 20, 0, -622, 450, 100);
    balloon->setLayer(q->layer);
    // The sign and the string behind the balloon, its caption and the sign's text in front.
    for (const auto& [part, priority] :
         std::initializer_list<std::pair<std::shared_ptr<Prop>, int>>{
             {string, 1}, {sign, 1}, {balloon, 2}, {caption, 3}, {text, 3}})
        part->setPriority(priority);
    for (const std::shared_ptr<Transform>& part :
         std::initializer_list<std::shared_ptr<Transform>>{balloon, string, caption, sign, text})
        hint->insertChild(part);

    auto skip = placeSkip(*q, kSkipId);
    skip->onTouchDown = [q](double, double, int) {
        metricMgr.skip(kSkipId);
        q->scene->setEvent(EVENT_PASS);
    };

    // The card leaves the touch switches as the previous question left them.
    q->setRun({.publishHooks =
                   [skip] {
                       if (skip->isVisible())
                           testMgr.setPass(nullptr, skip);
                       else
                           testMgr.setPass();
                       testMgr.setFail();
                   },
               .switchTouches = false,
               .start =
                   [q, hint] {
                       stateMgr.setShowSkipButton(kSkipId, true);
                       hint->moveLoc(0, kRise, kRiseSeconds, Ease::Linear);
                       q->startThread([q] {
                           util::waitSeconds(kShowSeconds);
                           q->scene->setEvent(EVENT_PASS);
                       });
                   }});
}

} // namespace question5

} // namespace nimbo
