// Episode 1, scene 1, the interlude card: it teaches the red-balloon rule
// that later questions rely on. Decoration balloons (never red) rise behind
// the text; a touch anywhere goes on. It has no label, reports nothing and
// cannot fail.
#include "common/libs/util.h"
#include "objects/balloon.h"
#include "objects/sky.h"
#include "objects/testMgr.h"
#include "scenes/questions/question.h"

namespace nimbo {

NIMBO_SCRIPT_FILES("scenes/questions/episode1/3",
                   {"resources/episode1/Br.Carnival.2.png", "resources/balloons.fla"});
NIMBO_SCRIPT("scenes/questions/episode1/3") {
    auto q = Question::make(sandbox, "");
    auto touch = q->touchSound();

    auto sky = newBlueSky(q->context);
    sky->setLayer(q->layer);
    q->addBackground("resources/episode1/Br.Carnival.2.png")->setLoc(0, -250);

    // Drawn at load, so every play of the card shows them anew.
    std::vector<std::shared_ptr<Balloon>> balloons;
    for (int i = 0; i < 15; ++i) {
        auto balloon = newBalloon(q->context);
        balloon->setStyle(util::randomInt(Balloon::STYLE_GREEN, Balloon::STYLE_ORANGE));
        balloon->setLoc(util::randomInt(-400, 400), util::randomInt(-400, 100));
        double scale = util::randomFloat(0.2, 0.75);
        balloon->setScl(scale, scale);
        balloon->setLayer(q->layer);
        balloons.push_back(balloon);
    }

    // Black over the sky, and over the rising balloons.
    auto text = [q](const std::string& line, double point, double y, double height) {
        auto box = q->addText(line, point, 0, y, 960, height);
        box->setColor(0, 0, 0, 1);
        box->setPriority(100);
    };
    text("Good Job!", 24, 285, 60);
    text("Remember this rule:\n"
         "when a red balloon turns up, touch it\n"
         "one time before you do anything else!",
         20, 175, 160);
    text("Touch anywhere to continue.", 16, 70, 40);

    std::weak_ptr<NavState> weakScene = q->scene;
    q->scene->onTouchDown = [touch, weakScene](double, double, int) {
        touch->play();
        if (auto scene = weakScene.lock()) scene->setEvent(EVENT_PASS);
    };

    q->setRun({.publishHooks =
                   [weakScene] {
                       testMgr.setPass(weakScene.lock());
                       testMgr.setFail(nullptr);
                   },
               .switchTouches = false,
               .start =
                   [balloons] {
                       for (const auto& balloon : balloons)
                           balloon->moveLoc(0, 830, util::randomInt(4, 9), Ease::Linear);
                   }});
}

} // namespace nimbo
