// The developer trough scene: one prop plays frame ranges of the working
// trough animation in turn (once, slowed, pushed, once again), then prints
// "done". Its run then waits for an event that nothing raises.
#include "common/libs/log.h"
#include "common/libs/util.h"
#include "common/objects/anim.h"
#include "common/objects/layer.h"
#include "common/objects/navState.h"
#include "common/objects/prop.h"
#include "common/objects/sandbox.h"
#include "objects/menuDeck.h"

namespace nimbo {

NIMBO_SCRIPT("scenes/test/trough") {
    auto context = sandbox.getContext();
    auto scene = sandbox.get<std::shared_ptr<NavState>>("scene");
    auto layer = newLayer(context);
    scene->pushLayer(layer);

    // Sprite 10 of the four-sprite menu sheet: the prop shows nothing until
    // the first play gives it the animation's deck.
    auto prop = newProp(context);
    prop->setDeck(newMenuDeck(context)->getDeck());
    prop->setIndex(10);
    prop->setLayer(layer);
    auto start = newAnim(context);
    start->load("resources/test/Trough_working.fla", 10, 20);
    auto pushed = newAnim(context);
    pushed->load("resources/test/Trough_working.fla", 100, 199);

    scene->run = [=](NavState& nav, const ScriptArgs&) -> std::any {
        util::waitSeconds(1);
        util::wait(playAnim(*prop, start));
        util::wait(playAnim(*prop, start, false, 0.2));
        util::wait(pushAnim(*prop, pushed));
        util::wait(playAnim(*prop, start));
        print("done");
        return nav.waitEvent();
    };
}

} // namespace nimbo
