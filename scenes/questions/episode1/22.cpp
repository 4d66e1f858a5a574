// Episode 1, scene 1, question 2: the tallest who may ride. The camera opens
// on the boy turtle, then pans left to the line for the ride; only then are
// the characters touchable. The girl turtle is the tallest under the bar.
#include "common/libs/util.h"
#include "common/objects/anim.h"
#include "common/objects/camera.h"
#include "common/objects/rect.h"
#include "common/objects/spriteDeck.h"
#include "objects/metricMgr.h"
#include "objects/sounds.h"
#include "objects/testMgr.h"
#include "scenes/questions/question.h"

namespace nimbo {

namespace question22 {

constexpr const char* kRide = "resources/episode1/RideForLine.fla";
// The camera's pan from the second picture to the first.
constexpr double kPan = 959;

NIMBO_SCRIPT_FILES("scenes/questions/episode1/22", {"resources/episode1/Br.Carnival.2.png",
                                                    "resources/episode1/Br.Carnival.3.png", kRide});
NIMBO_SCRIPT("scenes/questions/episode1/22") {
    auto q = Question::make(sandbox, metricMgr.getLabel(1, 1, 2));
    auto camera = newCamera(q->context);
    camera->setLoc(kPan, 0);
    q->layer->setCamera(camera);

    auto chatter = q->addSound(SOUND_TEETH_CHATTER, 0.2, true);
    auto bumblebee = q->addSound(SOUND_BUMBLEBEE, 0, true);
    auto happy = q->addSound(SOUND_PINKTURTLE_HAPPY);

    q->addBackground("resources/episode1/Br.Carnival.2.png");
    auto second = q->addBackground("resources/episode1/Br.Carnival.3.png");
    second->setLoc(kPan, 0);

    q->addSprite(kRide, 56); // the ride's scenery
    auto giraffe = q->addSprite(kRide, 57);
    // A looping character: its frames from the animation file, its prop where the file draws it.
    std::vector<std::pair<std::shared_ptr<Prop>, std::shared_ptr<Anim>>> loops;
    auto character = [&](int first, int last, double x, double y) {
        auto prop = q->addSprite(kRide, first, x, y);
        auto anim = newAnim(q->context);
        anim->load(kRide, first, last);
        loops.push_back({prop, anim});
        return prop;
    };
    auto ladybug = character(29, 55, 0, 0);
    auto monkey = character(58, 194, 0, 0);
    auto girl = character(237, 290, 0, 0);
    character(195, 236, 960, 0); // the boy turtle, on the second picture
    auto bee = character(2, 28, -100, 0);
    for (const auto& prop : {giraffe, ladybug, monkey, girl, bee})
        prop->setTouchEnabled(false);
    // Where the automatic player touches each character (the file draws them in place).
    auto at = [q](const std::shared_ptr<Prop>& prop) { return q->addPictureTarget(prop); };
    auto targets =
        std::vector<std::shared_ptr<Prop>>{at(girl), at(monkey), at(ladybug), at(giraffe), at(bee)};
    for (const auto& prop : {bee, giraffe, ladybug, monkey})
        prop->setHitPadding(20);

    auto band = newRect(q->context);
    band->setSize(960, 640.0 / 3);
    band->setLoc(0, 320 - 640.0 / 6);
    band->setColor(0.75, 0.75, 0.75, 0.75);
    band->setPriority(99);
    band->setLayer(q->layer);
    band->setVisible(false);
    auto question = q->addQuestionText("");

    q->initialState = q->addState([=](const ScriptArgs&) {
        chatter->play();
        util::waitSeconds(1);
        bumblebee->seekVolume(0.2, 3, Ease::SoftSmooth);
        chatter->seekVolume(0.01, 2, Ease::SoftSmooth);
        auto pan = camera->moveLoc(-kPan, 0, 3, Ease::SoftSmooth);
        util::wait(pan);
        chatter->stop();
        band->setVisible(true);
        question->setText("Touch the tallest one who is allowed on the ride.");
        for (const auto& prop : {girl, monkey, ladybug, giraffe, bee})
            prop->setTouchEnabled(true);
        testMgr.setPass(targets[0]);
        testMgr.setFail(targets[1], targets[2], targets[3], targets[4]);
    });
    q->makeFailState();
    q->makeWinState(0.2);

    girl->onTouchDown = [q, happy](double x, double y, int) {
        happy->play();
        q->win(x, y);
    };
    for (const auto& prop : {bee, giraffe, ladybug, monkey})
        prop->onTouchDown = [q](double x, double y, int) { q->fail(x, y); };

    q->setRun({.publishHooks =
                   [] {
                       testMgr.setPass();
                       testMgr.setFail();
                   },
               .start =
                   [q, bee, loops, bumblebee] {
                       q->startThread([bee] {
                           for (;;) {
                               util::wait(bee->moveLoc(0, -5, 0.7, Ease::SoftSmooth));
                               util::wait(bee->moveLoc(0, 5, 0.7, Ease::SoftSmooth));
                           }
                       });
                       for (const auto& [prop, anim] : loops) {
                           playAnim(*prop, anim, true);
                           auto weak = std::weak_ptr<Prop>(prop);
                           q->stopAtEnd([weak] {
                               if (auto p = weak.lock()) stopAnim(*p);
                           });
                       }
                       q->startLoop(bumblebee);
                   },
               .stop = [chatter] { chatter->stop(); }});
}

} // namespace question22

} // namespace nimbo
