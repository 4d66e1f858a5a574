#pragma once
// An offscreen 960 x 640 software renderer for the drawing benchmarks.
#include "engine/texture.h"

#include <SDL.h>

struct BenchTarget {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~BenchTarget() {
        engine::Texture::releaseAll(renderer);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};
