// Episode 1, scene 3, question 1: the five presses. A podium with a red
// button rises in front of the closed shooting-gallery booth; the player is
// to press the button five times and then wait. One press, drawn at run,
// lights nothing, so after five presses only four lights are lit; a sixth
// press fails. After five seconds the fifth light comes on, the podium sinks
// and the curtain rises while the camera zooms in, ending in the pose in
// which the next question (the gallery itself) opens.
#include "common/libs/util.h"
#include "common/objects/camera.h"
#include "common/objects/group.h"
#include "objects/metricMgr.h"
#include "objects/nimboButton.h"
#include "objects/sounds.h"
#include "objects/testMgr.h"
#include "scenes/questions/episode1/shootingGallery.h"
#include "scenes/questions/question.h"

namespace nimbo {

namespace question8 {

// The strip's sprite with no light lit; sprite lightStartingIndex + n shows n lights.
constexpr int lightStartingIndex = 4;
constexpr int kPresses = 5;
// The camera's view of the closed booth: placed up and zoomed out.
constexpr double kCameraY = 230;
constexpr double kCameraScale = 1.75;
// Where the button is seen through that camera: the automatic player's click.
constexpr double kButtonScreenY = -200;

NIMBO_SCRIPT_FILES("scenes/questions/episode1/8",
                   {"resources/episode1/Br.Carnival.2.png",
                    "resources/episode1/ShootingGallery.fla", "resources/buttons.fla"});
NIMBO_SCRIPT("scenes/questions/episode1/8") {
    // The background has a layer of its own, pushed before the question layer.
    auto backLayer = newLayer(sandbox.getContext());
    sandbox.get<std::shared_ptr<NavState>>("scene")->pushLayer(backLayer);
    auto q = Question::make(sandbox, metricMgr.getLabel(1, 3, 1));
    // The fail stamp's layer, above the zoomed question layer.
    auto topLayer = newLayer(q->context);
    q->scene->pushLayer(topLayer);

    auto camera = newCamera(q->context);
    camera->setLoc(0, kCameraY);
    camera->setScl(kCameraScale, kCameraScale);
    q->layer->setCamera(camera);

    auto lightOn = q->addSound(SOUND_LIGHT_ON);
    auto pully = q->addSound(SOUND_PULLY);

    auto background = q->addBackground(gallery::kBackground);
    background->setLayer(backLayer);

    // Seen through the camera this comes out at about 18 points, 800 wide, 240 above the centre.
    auto question =
        q->addText("Press the button five times\nto start the game.", 32, 0, 650, 1400, 200);
    question->setPriority(100);

    // The closed booth, each sprite drawn over those before it.
    auto glass = gallery::sprite(*q, gallery::GLASS);
    glass->setAlpha(gallery::kGlassAlpha);
    for (int wave : {gallery::WAVES_TOP, gallery::WAVES_MIDDLE, gallery::WAVES_BOTTOM})
        gallery::sprite(*q, wave);
    auto curtain = gallery::sprite(*q, gallery::CURTAIN);
    gallery::sprite(*q, gallery::CURTAIN_MASK);
    gallery::sprite(*q, gallery::GRASS_SHADOW);
    gallery::sprite(*q, gallery::FRAME);
    auto lights = gallery::sprite(*q, lightStartingIndex);
    gallery::sprite(*q, gallery::ROOF);
    gallery::sprite(*q, gallery::GRASS);

    auto podium = gallery::sprite(*q, gallery::PODIUM);
    podium->setScl(1.75, 1.75);
    podium->setLoc(0, -272);
    auto button = newNimboButton(q->context);
    button->setStyle(NimboButton::STYLE_RED);
    button->setScl(0.5, 0.5);
    button->setLoc(0, -120);
    button->setLayer(q->layer);
    auto stand = newGroup(q->context);
    stand->insertChild(podium);
    stand->insertChild(button);
    stand->setLoc(0, -500); // below the view

    struct Presses {
        int count = 0;
        int lightToSkip = 1;
    };
    auto presses = std::make_shared<Presses>();

    q->initialState = q->addState([stand](const ScriptArgs&) {
        util::wait(stand->moveLoc(0, 500, 0.5, Ease::Linear));
        testMgr.setPass(TestCondition::clickAt(0, kButtonScreenY));
    });
    auto lastLightState = q->addState([=](const ScriptArgs& args) {
        Decision fifth = Question::decisionOf(args);
        util::waitSeconds(5);
        lightOn->play();
        lights->setIndex(lightStartingIndex + presses->count);
        util::wait(stand->moveLoc(0, -550, 0.5, Ease::Linear));
        pully->play();
        camera->moveLoc(0, -kCameraY, 3, Ease::SoftSmooth);
        auto zoom = camera->seekScl(1, 1, 3, Ease::SoftSmooth);
        curtain->moveLoc(0, 650, 3, Ease::Linear);
        background->moveLoc(0, gallery::kBackgroundY, 3, Ease::SoftSmooth);
        background->seekScl(gallery::kBackgroundScale, gallery::kBackgroundScale, 3,
                            Ease::SoftSmooth);
        util::wait(zoom);
        q->decide(q->winState, fifth.x, fifth.y);
    });
    q->makeFailState({.stampLayer = topLayer});
    q->makeWinState(0);

    // Every press counts; the sixth fails at once, whenever it comes.
    button->onTouchDown = [q, presses, button](double x, double y, int) {
        if (++presses->count <= kPresses) return;
        button->setTouchEnabled(false);
        q->fail(x, y);
    };
    // Each release but the drawn one lights the next light with its sound.
    button->onTouchUp = [=](double x, double y, int) {
        int count = presses->count;
        if (count != presses->lightToSkip) {
            lightOn->play();
            lights->setIndex(lightStartingIndex + count - (count < presses->lightToSkip ? 0 : 1));
        }
        if (q->fsm->getState() != q->initialState) return;
        if (count == kPresses) {
            testMgr.setPass();
            testMgr.setFail(TestCondition::clickAt(0, kButtonScreenY));
            q->decide(lastLightState, x, y);
        } else {
            testMgr.setPass(TestCondition::clickAt(0, kButtonScreenY));
            testMgr.setFail();
        }
    };

    q->setRun({.publishHooks =
                   [] {
                       testMgr.setPass();
                       testMgr.setFail();
                   },
               .start = [presses] { presses->lightToSkip = util::randomInt(1, kPresses); }});
}

} // namespace question8

} // namespace nimbo
