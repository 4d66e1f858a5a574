// One frame of 1,000 sprite props drawn through the scene graph, beside the
// same quads drawn straight through SDL_RenderGeometry (the floor benchmark's
// quads). Goal: the scene graph within 1.1 times the straight draw. (Routing
// one touch through 1,000 props is measured in touchBench.cpp.)
#include "bench/benchTarget.h"
#include "engine/batch.h"
#include "engine/layer.h"
#include "engine/renderTable.h"
#include "engine/texture.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

std::vector<SDL_Vertex> floorQuads(int n, std::vector<int>& indices); // floorBench.cpp

namespace {

std::shared_ptr<engine::Texture> benchTexture() {
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(image, nullptr, 0xff3080ff);
    return engine::Texture::fromSurface(image, "bench");
}

// n props showing 32 x 32 quads at the floor benchmark's places, 1 unit a pixel.
std::shared_ptr<engine::Layer> benchLayer(int n) {
    auto viewport = std::make_shared<engine::Viewport>();
    viewport->setSize(0, 0, 960, 640);
    viewport->setScale(960, 640);
    auto layer = std::make_shared<engine::Layer>();
    layer->setViewport(viewport);
    auto deck = std::make_shared<engine::QuadDeck>(benchTexture(),
                                                   engine::Quad{{-16, -16, 16, 16}, {0, 0, 1, 1}});
    for (int i = 0; i < n; ++i) {
        auto prop = std::make_shared<engine::Prop>();
        prop->setDeck(deck);
        prop->setLoc(double((i * 37) % 928) + 16 - 480, 320 - (double((i * 53) % 608) + 16));
        prop->setPriority(i % 7);
        layer->insertProp(prop);
    }
    return layer;
}

} // namespace

static void BM_SceneGraphFrame(benchmark::State& state) {
    BenchTarget target;
    engine::RenderTable table;
    table.setLayers({benchLayer(int(state.range(0)))});
    for (auto _ : state) {
        SDL_RenderClear(target.renderer);
        table.draw(target.renderer);
        SDL_RenderFlush(target.renderer);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneGraphFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

static void BM_StraightGeometryFrame(benchmark::State& state) {
    BenchTarget target;
    auto texture = benchTexture();
    SDL_Texture* sdl = texture->on(target.renderer);
    std::vector<int> indices;
    std::vector<SDL_Vertex> vertices = floorQuads(int(state.range(0)), indices);
    for (auto _ : state) {
        SDL_RenderClear(target.renderer);
        SDL_RenderGeometry(target.renderer, sdl, vertices.data(), int(vertices.size()),
                           indices.data(), int(indices.size()));
        SDL_RenderFlush(target.renderer);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StraightGeometryFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Both frames alternately in one loop, so the machine's load affects them
// alike; the counter `ratio` is scene graph time over straight time.
static void BM_SceneGraphOverStraight(benchmark::State& state) {
    BenchTarget target;
    engine::RenderTable table;
    table.setLayers({benchLayer(int(state.range(0)))});
    auto texture = benchTexture();
    SDL_Texture* sdl = texture->on(target.renderer);
    std::vector<int> indices;
    std::vector<SDL_Vertex> vertices = floorQuads(int(state.range(0)), indices);
    using Clock = std::chrono::steady_clock;
    Clock::duration scene{}, straight{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        SDL_RenderClear(target.renderer);
        table.draw(target.renderer);
        SDL_RenderFlush(target.renderer);
        auto t1 = Clock::now();
        SDL_RenderClear(target.renderer);
        SDL_RenderGeometry(target.renderer, sdl, vertices.data(), int(vertices.size()),
                           indices.data(), int(indices.size()));
        SDL_RenderFlush(target.renderer);
        auto t2 = Clock::now();
        scene += t1 - t0;
        straight += t2 - t1;
    }
    state.counters["ratio"] = double(scene.count()) / double(std::max<long>(1, straight.count()));
}
BENCHMARK(BM_SceneGraphOverStraight)->Arg(1000)->Unit(benchmark::kMicrosecond);
