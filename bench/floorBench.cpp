// The floors that every later figure is compared with: a bare SDL start with a
// window and one present, and one frame of N textured quads drawn straight
// through SDL_RenderGeometry on the software renderer at 960 x 640.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>

static void BM_SdlInitWindowPresent(benchmark::State& state) {
    // The final 0 keeps a driver already set in the environment; otherwise the dummy driver lets
    // the window be created without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    for (auto _ : state) {
        SDL_Init(SDL_INIT_VIDEO);
        SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 960, 640, 0);
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        // Shutting down inside the loop makes each iteration pay for a full SDL start again.
        SDL_Quit();
    }
}
BENCHMARK(BM_SdlInitWindowPresent)->Unit(benchmark::kMillisecond);

// Vertices of n 32 x 32 quads spread over the screen.
std::vector<SDL_Vertex> floorQuads(int n, std::vector<int>& indices) {
    std::vector<SDL_Vertex> vertices;
    indices.clear();
    for (int i = 0; i < n; ++i) {
        // The moduli are 960 - 32 and 640 - 32, so a quad never crosses the screen's edge: i = 30
        // gives x = 1110 % 928 = 182, y = 1590 % 608 = 374. BM_AnimatedPropsFrame places its props
        // by the same formula, which keeps the two frames comparable.
        float x = float((i * 37) % 928), y = float((i * 53) % 608);
        int base = int(vertices.size());
        SDL_Color white{255, 255, 255, 255};
        vertices.push_back({{x, y}, white, {0, 0}});
        vertices.push_back({{x + 32, y}, white, {1, 0}});
        vertices.push_back({{x + 32, y + 32}, white, {1, 1}});
        vertices.push_back({{x, y + 32}, white, {0, 1}});
        // Two triangles share the corners 0 and 2; for i = 2, base is 8 and the indices are 8, 9,
        // 10, 8, 10, 11.
        for (int k : {0, 1, 2, 0, 2, 3})
            indices.push_back(base + k);
    }
    return vertices;
}

static void BM_FloorQuadsFrame(benchmark::State& state) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(image, nullptr, 0xff3080ff);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    std::vector<int> indices;
    // Built once before the loop, so only clearing and drawing are timed.
    std::vector<SDL_Vertex> vertices = floorQuads(int(state.range(0)), indices);
    for (auto _ : state) {
        SDL_RenderClear(renderer);
        SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), indices.data(),
                           int(indices.size()));
        // SDL batches render commands, and without a present this flush is what makes the
        // rasterising happen inside the timed iteration.
        SDL_RenderFlush(renderer);
    }
    // Counts quads, so the reported rate is quads per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(image);
    // The software renderer draws into target, so it goes before that surface is freed.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_FloorQuadsFrame)->Arg(100)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
