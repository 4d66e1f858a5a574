// The developer fly scene: a pig at a trough and a fly buzzing over it. A
// touch on the fly catches it: the fly drops, the pig closes its mouth, and
// the scene reports a pass under the label "test" and returns it.
#include "common/libs/log.h"
#include "common/libs/util.h"
#include "common/objects/anim.h"
#include "common/objects/font.h"
#include "common/objects/fsm.h"
#include "common/objects/layer.h"
#include "common/objects/navState.h"
#include "common/objects/prop.h"
#include "common/objects/sandbox.h"
#include "common/objects/state.h"
#include "common/objects/textbox.h"
#include "objects/metricMgr.h"

namespace nimbo {

namespace pigScreen {

// The win state sets this value on the scene, and the run's waitEvent hands it back as the scene's
// result.
constexpr int EVENT_PASS = 1;
[[maybe_unused]] constexpr int EVENT_FAIL = 2;
constexpr const char* kAnimation = "resources/test/Trough.fla";

// Makes a new Anim on each call, limited to the given frames of the one shared file, so the pig
// and the fly can play different ranges at the same time.
std::shared_ptr<Anim> loadAnim(Context& context, int first, int last) {
    auto anim = newAnim(context);
    anim->load(kAnimation, first, last);
    return anim;
}

NIMBO_SCRIPT("scenes/test/pig") {
    auto context = sandbox.getContext();
    auto scene = sandbox.get<std::shared_ptr<NavState>>("scene");
    auto layer = newLayer(context);
    scene->pushLayer(layer);

    auto background = newProp(context);
    background->loadTexture("resources/episode1/Br.Field.3.png", 960, 640);
    background->setLayer(layer);
    auto question = newTextbox(context);
    question->setFont(loadFont(*context, "resources/TOONISH.ttf", 20));
    question->setAlignment(engine::Align::Center);
    question->setSize(900, 60);
    question->setLoc(0, 280);
    question->setString("Touch the fly.");
    question->setPriority(100);
    question->setLayer(layer);

    // The closing range starts at 79, right after the loop's last frame 78, so the pig's two
    // ranges follow on; frame 124 belongs to none of the three.
    auto pigLoop = loadAnim(*context, 1, 78);
    auto pigClose = loadAnim(*context, 79, 123);
    auto flyLoop = loadAnim(*context, 125, 162);
    auto pig = newProp(context);
    pig->setLoc(0, -20);
    pig->setLayer(layer);
    auto fly = newProp(context);
    fly->setPriority(10);
    fly->setLayer(layer);

    auto fsm = newFsm(context);
    auto winState = newState(context);
    // Expects the touch's x and y as two doubles, in the order the fly's hook passes them to goTo;
    // any_cast throws on another type, such as int.
    winState->script([=](const ScriptArgs& a) {
        double x = std::any_cast<double>(a.at(0)), y = std::any_cast<double>(a.at(1));
        util::waitSeconds(0.1);
        stopAnim(*fly);
        // Waits out the 1.25 second drop, so the pig goes on looping until the fly is down and
        // only then closes its mouth.
        util::wait(fly->moveLoc(0, -250, 1.25, engine::Ease::SharpEaseOut));
        stopAnim(*pig);
        util::wait(playAnim(*pig, pigClose));
        // Reported before the event is set, because the event ends the run's wait.
        metricMgr.passQuestion("test", x, y);
        scene->setEvent(EVENT_PASS);
    });
    std::weak_ptr<Prop> weakFly = fly;
    fly->onTouchDown = [weakFly, fsm, winState](double x, double y, int) {
        print("fly");
        // Turned off at the first touch, so that a second one during the drop cannot request the
        // win state again.
        if (auto f = weakFly.lock()) f->setTouchEnabled(false);
        fsm->goTo(winState, x, y);
    };

    scene->run = [=](NavState& nav, const ScriptArgs&) -> std::any {
        playAnim(*fly, flyLoop, true);
        playAnim(*pig, pigLoop, true);
        return nav.waitEvent();
    };
}

} // namespace pigScreen

} // namespace nimbo
