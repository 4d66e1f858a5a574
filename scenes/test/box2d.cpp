// The developer physics scene: a world of 32 units to the metre with a strong
// downward pull, one dynamic body with a 100 x 100 box, outlined on the layer.
// The body has no layer and no inside test, so every touch-down that reaches
// it prints its line. Its run only waits.
#include "common/objects/box2d.h"
#include "common/libs/log.h"
#include "common/objects/layer.h"
#include "common/objects/navState.h"
#include "common/objects/sandbox.h"

namespace nimbo {

NIMBO_SCRIPT("scenes/test/box2d") {
    auto context = sandbox.getContext();
    auto scene = sandbox.get<std::shared_ptr<NavState>>("scene");
    auto layer = newLayer(context);
    scene->pushLayer(layer);

    auto world = newBox2DWorld(context);
    world->setUnitsToMeters(0.03125);
    world->setGravity(1, -1000);
    auto body = world->newDynamicBody();
    body->addRect(100, 100);
    body->onTouchDown = [](double, double, int) { print("body:onTouchDown"); };
    scene->registerObject(body);
    world->setDebugLayer(layer);

    scene->run = [](NavState& nav, const ScriptArgs&) -> std::any { return nav.waitEvent(); };
}

} // namespace nimbo
