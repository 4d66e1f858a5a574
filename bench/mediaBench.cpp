// One frame of 200 animated props, each playing a different frame range of
// one exported animation (players stepped, then every prop drawn), beside the
// floor: BM_FloorQuadsFrame/200, the same quads drawn straight through SDL_RenderGeometry.
// Turned pieces are drawn from an upright copy made when the deck is built,
// so both cases cost the same (about 0.55 to 0.85 ms a frame here).
#include "bench/benchTarget.h"
#include "common/libs/flash.h"
#include "engine/action.h"
#include "engine/animPlayer.h"
#include "engine/batch.h"
#include "engine/layer.h"
#include "engine/renderTable.h"
#include "engine/texture.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <vector>

namespace {

constexpr int kSprites = 24;

// An animation of kSprites frames, each a 32 x 32 piece of a 768 x 32 atlas;
// with `turned`, every second piece is stored turned a quarter turn.
nimbo::Json benchAnimation(bool turned) {
    nimbo::Json uvs = nimbo::Json::array(), quads = nimbo::Json::array();
    nimbo::Json prims = nimbo::Json::array(), sprites = nimbo::Json::array();
    nimbo::Json frames = nimbo::Json::array();
    for (int i = 0; i < kSprites; ++i) {
        double u0 = double(i) / kSprites, u1 = double(i + 1) / kSprites;
        uvs.push_back({{"x0", u0}, {"y0", 0}, {"x1", u1}, {"y1", 1}, {"r", turned && i % 2 == 1}});
        quads.push_back({{"x0", -16}, {"y0", -16}, {"x1", 16}, {"y1", 16}});
        prims.push_back({{"uv", i + 1}, {"q", i + 1}});
        sprites.push_back({{"base", i + 1}, {"size", 1}});
        frames.push_back({{"start", i}, {"id", i + 1}});
    }
    return {{"texture", "bench.png"},
            {"fps", 24},
            {"spriteDeck",
             {{"uvRects", uvs}, {"quads", quads}, {"prims", prims}, {"sprites", sprites}}},
            {"frames", frames}};
}

} // namespace

static void BM_AnimatedPropsFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    BenchTarget target;
    SDL_Surface* image =
        SDL_CreateRGBSurfaceWithFormat(0, 32 * kSprites, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(image, nullptr, 0xff3080ff);
    auto texture = engine::Texture::fromSurface(image, "bench");
    const nimbo::Json data = benchAnimation(state.range(1) != 0);
    auto deck = nimbo::flash::buildDeck(data["spriteDeck"], texture, "bench.fla");

    auto viewport = std::make_shared<engine::Viewport>();
    viewport->setSize(0, 0, 960, 640);
    viewport->setScale(960, 640);
    auto layer = std::make_shared<engine::Layer>();
    layer->setViewport(viewport);
    engine::ActionManager::instance().clear();
    std::vector<std::shared_ptr<engine::AnimPlayer>> players;
    for (int i = 0; i < n; ++i) {
        auto prop = std::make_shared<engine::Prop>();
        prop->setDeck(deck);
        prop->setLoc(double((i * 37) % 928) + 16 - 480, 320 - (double((i * 53) % 608) + 16));
        layer->insertProp(prop);
        // A different range for each prop: first frame 1 to 12, 4 to 12 frames long.
        int first = i % 12 + 1, last = first + 3 + i % 9;
        nimbo::flash::FrameCurve range =
            nimbo::flash::buildFrameCurve(data, "bench.fla", first, last);
        auto player = std::make_shared<engine::AnimPlayer>();
        player->reserveLinks(1);
        player->setLink(1, range.curve, prop, engine::Attr::Index);
        player->setMode(engine::AnimPlayer::Mode::Loop);
        player->setSpan(range.spanStart, range.spanEnd);
        player->start();
        players.push_back(player);
    }
    engine::RenderTable table;
    table.setLayers({layer});
    for (auto _ : state) {
        engine::ActionManager::instance().update(1.0 / 60);
        SDL_RenderClear(target.renderer);
        table.draw(target.renderer);
        SDL_RenderFlush(target.renderer);
    }
    for (const auto& player : players)
        player->stop();
    engine::ActionManager::instance().clear();
    state.SetItemsProcessed(state.iterations() * n);
}
// Second argument 1: half the pieces turned in the atlas.
BENCHMARK(BM_AnimatedPropsFrame)->Args({200, 0})->Args({200, 1})->Unit(benchmark::kMicrosecond);
