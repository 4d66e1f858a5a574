// Routing one touch (down and up) through a screen of 1,000 touchable props
// that the touch misses: every prop is offered it through its layer and again
// as an object of the screen, each hit-tested in its own space.
#include "common/libs/safe.h"
#include "common/objects/contextMgr.h"
#include "common/objects/layer.h"
#include "common/objects/prop.h"
#include "common/objects/touchRoutingScene.h"

#include <benchmark/benchmark.h>

namespace {

class BenchScreen : public nimbo::BaseObject, public nimbo::HasLayers, public nimbo::NavScreen {
  public:
    std::vector<std::shared_ptr<nimbo::Layer>> getLayers() const override { return layers; }
    std::vector<std::shared_ptr<nimbo::Layer>> layers;
    std::vector<nimbo::ObjectPtr> registered;
};

} // namespace

static void BM_RouteOneTouchThroughProps(benchmark::State& state) {
    for (const char* module :
         {"common.objects.transform", "common.objects.groupChild", "common.objects.dragObject",
          "common.objects.prop", "common.objects.layer", "common.objects.camera"})
        nimbo::safe::require(module);
    auto context = nimbo::contextMgr.newContext();
    auto screen = std::make_shared<BenchScreen>();
    auto layer = nimbo::newLayer(context);
    screen->layers = {layer};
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
        screen->registered.push_back(prop);
    }
    nimbo::TouchWalk walk;
    walk.current = screen;
    walk.registeredWith = [&](const nimbo::BaseObject&) { return screen->registered; };
    nimbo::TouchRouter router;
    for (auto _ : state) {
        nimbo::route(router, {engine::TouchPhase::Down, 0, 480, 320, 1}, walk);
        nimbo::route(router, {engine::TouchPhase::Up, 0, 480, 320, 1}, walk);
    }
    state.counters["hits"] = hits;
    context->destroyObjects();
}
BENCHMARK(BM_RouteOneTouchThroughProps)->Arg(1000)->Unit(benchmark::kMicrosecond);
