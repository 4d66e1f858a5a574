// Drawing and emptying figures, each beside its floor in the same run:
// - a full-screen opaque rectangle drawn by a prop, beside SDL_RenderFillRect
//   without blending (goal: within 1.2 times);
// - the art viewer's frame at 960 x 640 and at the iPad's 2048 x 1536
//   (letterboxed), beside a bare SDL frame that clears, fills the screen
//   opaque and draws one unscaled 512 x 512 blended texture (goal: within 2 times);
// - 1,000 framework props created, drawn and destroyed with their context,
//   beside the same on bare engine props (goal: within 2 times);
// - emptying a context of N props, and the memory an atlas holds once drawn.
// Run from the build folder (the art viewer reads resources/).
#include "bench/benchStats.h"
#include "bench/benchTarget.h"
#include "common/libs/safe.h"
#include "common/objects/contextMgr.h"
#include "common/objects/layer.h"
#include "common/objects/navMgr.h"
#include "common/objects/navState.h"
#include "common/objects/prop.h"
#include "common/objects/thread.h"
#include "common/platform/environment.h"
#include "engine/action.h"
#include "engine/deck.h"
#include "engine/layer.h"
#include "engine/loop.h"
#include "engine/renderTable.h"
#include "engine/texture.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>

namespace {

using Clock = std::chrono::steady_clock;

// An offscreen software renderer of any size.
struct Target {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    Target(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    ~Target() {
        engine::Texture::releaseAll(renderer);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

// A viewport of the 960 x 640 world letterboxed onto w x h pixels.
std::shared_ptr<engine::Viewport> letterbox(int w, int h) {
    double scale = std::min(w / 960.0, h / 640.0);
    auto viewport = std::make_shared<engine::Viewport>();
    viewport->setSize((w - 960 * scale) / 2, (h - 640 * scale) / 2, 960 * scale, 640 * scale);
    viewport->setScale(960, 640);
    return viewport;
}

void requireFramework() {
    for (const char* module :
         {"common.objects.thread",    "common.objects.state",      "common.objects.fsm",
          "common.objects.stack",     "common.objects.queue",      "common.objects.sandbox",
          "common.objects.transform", "common.objects.groupChild", "common.objects.dragObject",
          "common.objects.prop",      "common.objects.group",      "common.objects.layer",
          "common.objects.camera",    "common.objects.texture",    "common.objects.font",
          "common.objects.anim",      "common.objects.textbox",    "common.objects.rect",
          "common.objects.circle",    "common.objects.navState",   "common.objects.navMgr"})
        nimbo::safe::require(module);
}

// A fresh object model, emptied again when it goes.
struct Framework {
    std::shared_ptr<nimbo::Context> context;
    Framework() {
        engine::Loop::instance().reset();
        nimbo::contextMgr.reset();
        nimbo::resetLoadedModules();
        requireFramework();
        nimbo::installThreadScheduler(); // as the frame's assembly does at start-up
        context = nimbo::contextMgr.newContext();
    }
    ~Framework() {
        for (const auto& c : nimbo::contextMgr.contexts())
            c->destroyObjects();
        engine::Loop::instance().runFrame();
        engine::RenderTable::instance().clear();
        nimbo::navMgr.reset();
        nimbo::contextMgr.reset();
        engine::Loop::instance().reset();
    }
};

// A deck that fills its rectangle with an opaque colour.
std::shared_ptr<engine::DrawDeck> fillDeck(const engine::Rect& rect) {
    auto deck = std::make_shared<engine::DrawDeck>();
    deck->setRect(rect);
    deck->setCallback([rect](engine::Canvas& canvas, int) {
        canvas.setColor({0.55f, 0.6f, 0.68f, 1});
        canvas.fillRect(rect);
    });
    return deck;
}

void fillScreen(SDL_Renderer* renderer, int w, int h) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 140, 153, 173, 255);
    SDL_Rect all{0, 0, w, h};
    SDL_RenderFillRect(renderer, &all);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

// Times `a` and `b` alternately in one loop (so the machine's load affects both
// alike); reports a's time per iteration and the counter `ratio` = a / b.
template <typename A, typename B> void paired(benchmark::State& state, A a, B b) {
    Clock::duration ta{}, tb{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        a();
        auto t1 = Clock::now();
        b();
        auto t2 = Clock::now();
        ta += t1 - t0;
        tb += t2 - t1;
    }
    state.counters["ratio"] = double(ta.count()) / double(std::max<long>(1, tb.count()));
    state.counters["ms"] = benchmark::Counter(
        std::chrono::duration<double, std::milli>(ta).count() / double(state.iterations()));
    state.counters["floor_ms"] = benchmark::Counter(
        std::chrono::duration<double, std::milli>(tb).count() / double(state.iterations()));
}

} // namespace

// A prop's full-screen opaque rectangle beside SDL_RenderFillRect without blending.
static void BM_OpaqueRectOverFillRect(benchmark::State& state) {
    Target target(960, 640);
    auto layer = std::make_shared<engine::Layer>();
    layer->setViewport(letterbox(960, 640));
    auto prop = std::make_shared<engine::Prop>();
    prop->setDeck(fillDeck({-480, -320, 480, 320}));
    layer->insertProp(prop);
    engine::RenderTable table;
    table.setLayers({layer});
    paired(
        state,
        [&] {
            table.draw(target.renderer);
            SDL_RenderFlush(target.renderer);
        },
        [&] {
            fillScreen(target.renderer, 960, 640);
            SDL_RenderFlush(target.renderer);
        });
}
BENCHMARK(BM_OpaqueRectOverFillRect)->Unit(benchmark::kMicrosecond)->Apply(spread);

// The art viewer's frame (on resources/buttons.fla) at w x h beside the bare SDL frame.
static void BM_ArtViewerOverBareFrame(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    Target target(w, h);
    Framework framework;
    nimbo::viewport = letterbox(w, h);
    nimbo::navMgr.reset();
    nimbo::navMgr.init(*framework.context);
    engine::ActionManager::instance().attach(engine::Loop::instance());
    engine::RenderTable::instance().attach(engine::Loop::instance());
    auto nav = nimbo::navMgr.load(framework.context, "scene", "scenes/test/artViewer",
                                  {std::string("resources/buttons.fla")});
    nimbo::newThread(framework.context)->run([nav] { nimbo::navMgr.goTo(nav); });
    for (int i = 0; i < 2; ++i)
        engine::Loop::instance().runFrame();

    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(image, nullptr, 0x803080ff);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(target.renderer, image);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(image);
    paired(
        state,
        [&] {
            SDL_SetRenderDrawColor(target.renderer, 0, 0, 0, 255);
            SDL_RenderClear(target.renderer);
            engine::RenderTable::instance().draw(target.renderer);
            SDL_RenderFlush(target.renderer);
        },
        [&] {
            SDL_SetRenderDrawColor(target.renderer, 0, 0, 0, 255);
            SDL_RenderClear(target.renderer);
            fillScreen(target.renderer, w, h);
            SDL_Rect at{(w - 512) / 2, (h - 512) / 2, 512, 512};
            SDL_RenderCopy(target.renderer, texture, nullptr, &at);
            SDL_RenderFlush(target.renderer);
        });
    SDL_DestroyTexture(texture);
}
BENCHMARK(BM_ArtViewerOverBareFrame)
    ->Args({960, 640})
    ->Args({2048, 1536})
    ->Unit(benchmark::kMicrosecond)
    ->Apply(spread);

// 1,000 framework props made, drawn once and destroyed with their context,
// beside 1,000 bare engine props made, drawn and dropped.
static void BM_FrameworkPropsOverEngineProps(benchmark::State& state) {
    const int n = int(state.range(0));
    Target target(960, 640);
    Framework framework;
    auto deck = fillDeck({-8, -8, 8, 8});
    auto place = [](int i) {
        return std::pair{double((i * 37) % 928) - 464, 304 - double((i * 53) % 608)};
    };
    paired(
        state,
        [&] {
            auto context = nimbo::contextMgr.newContext();
            auto layer = nimbo::newLayer(context);
            layer->engineLayer().setViewport(letterbox(960, 640));
            for (int i = 0; i < n; ++i) {
                auto prop = nimbo::newProp(context);
                prop->setDeck(deck);
                auto [x, y] = place(i);
                prop->setLoc(x, y);
                prop->setLayer(layer);
            }
            engine::RenderTable table;
            table.setLayers({layer->engineLayerPtr()});
            table.draw(target.renderer);
            SDL_RenderFlush(target.renderer);
            context->destroyObjects();
        },
        [&] {
            auto layer = std::make_shared<engine::Layer>();
            layer->setViewport(letterbox(960, 640));
            std::vector<std::shared_ptr<engine::Prop>> props;
            for (int i = 0; i < n; ++i) {
                auto prop = std::make_shared<engine::Prop>();
                prop->setDeck(deck);
                auto [x, y] = place(i);
                prop->setLoc(x, y);
                layer->insertProp(prop);
                props.push_back(prop);
            }
            engine::RenderTable table;
            table.setLayers({layer});
            table.draw(target.renderer);
            SDL_RenderFlush(target.renderer);
            for (const auto& p : props)
                layer->removeProp(p.get());
        });
}
BENCHMARK(BM_FrameworkPropsOverEngineProps)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(spread);

// Emptying a context of N props in one layer; `per_prop` is the time of one.
static void BM_EmptyContext(benchmark::State& state) {
    const int n = int(state.range(0));
    Framework framework;
    for (auto _ : state) {
        state.PauseTiming();
        auto context = nimbo::contextMgr.newContext();
        auto layer = nimbo::newLayer(context);
        for (int i = 0; i < n; ++i)
            nimbo::newProp(context)->setLayer(layer);
        state.ResumeTiming();
        context->destroyObjects();
    }
    state.counters["per_prop"] =
        benchmark::Counter(double(n) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmptyContext)->Arg(1000)->Arg(32000)->Unit(benchmark::kMillisecond)->Apply(spread);

namespace {
// Bytes the allocator has handed out and not yet been given back, in MB.
double heldMegabytes() {
    struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}
} // namespace

// The memory the main menu's atlas (2048 x 1024) holds once loaded and drawn
// (counter `MB`: allocated bytes, the decoded image and the renderer's copy).
static void BM_AtlasMemory(benchmark::State& state) {
    Target target(960, 640);
    double grown = 0;
    for (auto _ : state) {
        double before = heldMegabytes();
        auto texture = engine::Texture::load("resources/menus/menuMain.fla.png");
        texture->on(target.renderer);
        grown = heldMegabytes() - before;
        engine::Texture::releaseAll(target.renderer);
    }
    state.counters["MB"] = grown;
}
BENCHMARK(BM_AtlasMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply(spread);
