// Routing one touch (down and up) through a screen of 1,000 touchable props
// that the touch misses: every prop is offered it through its layer and again
// as an object of the screen, each hit-tested in its own space.
#include "common/libs/safe.h"
#include "common/objects/contextMgr.h"
#include "common/objects/layer.h"
#include "common/objects/navMgr.h"
#include "common/objects/prop.h"
#include "common/objects/touchRoutingScene.h"
#include "engine/renderTable.h"

#include <benchmark/benchmark.h>

static void BM_RouteOneTouchThroughProps(benchmark::State& state) {
    for (const char* module :
         {"common.objects.transform", "common.objects.groupChild", "common.objects.dragObject",
          "common.objects.prop", "common.objects.layer", "common.objects.camera",
          "common.objects.queue", "common.objects.navState"})
        nimbo::safe::require(module);
    auto context = nimbo::contextMgr.newContext();
    // The screen: the current nav state of a manager of its own.
    nimbo::NavMgr nav;
    auto screen = nimbo::newNavState(context);
    nav.goTo(screen);
    auto layer = nimbo::newLayer(context);
    screen->pushLayer(layer);
    int hits = 0;
    for (int i = 0; i < state.range(0); ++i) {
        auto prop = nimbo::newProp(context);
        prop->setSize(20, 20);
        // Spread over the screen above and below a free band where the touch lands.
        double y = 40 + double((i * 53) % 260);
        prop->setLoc(double((i * 37) % 900) - 450, i % 2 ? y : -y);
        prop->setPriority(i % 7);
        prop->setLayer(layer);
        prop->onTouchDown = [&hits](double, double, int) { ++hits; };
        nav.registerObjectSpecial(*prop, screen);
    }
    nimbo::TouchRouter router;
    for (auto _ : state) {
        nimbo::route(router, {engine::TouchPhase::Down, 0, 480, 320, 1}, nav);
        nimbo::route(router, {engine::TouchPhase::Up, 0, 480, 320, 1}, nav);
    }
    state.counters["hits"] = hits;
    context->destroyObjects();
    engine::RenderTable::instance().clear(); // the manager's goTo filled it
}
BENCHMARK(BM_RouteOneTouchThroughProps)->Arg(1000)->Unit(benchmark::kMicrosecond);
