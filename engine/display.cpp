/*
 * Owns the SDL window or offscreen surface and the renderer that draws into it. After open,
 * callers draw through the renderer between clear and present, and saveScreenshot reads the pixels
 * back from it. The renderer pointer marks the display as open: without it clear and present do
 * nothing, and saveScreenshot throws.
 */
#include "engine/display.h"

#include "engine/logSink.h"
#include "engine/texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace engine {

namespace {
std::runtime_error sdlError(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}
} // namespace

Display::~Display() {
    close();
}

void Display::close() {
    // Textures go before their renderer, and the renderer before the surface or window it draws
    // to. Each pointer is tested by itself because open can throw after making only some of them.
    if (mRenderer) Texture::releaseAll(mRenderer);
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mSurface) SDL_FreeSurface(mSurface);
    if (mWindow) SDL_DestroyWindow(mWindow);
    mRenderer = nullptr;
    mSurface = nullptr;
    mWindow = nullptr;
    mAccelerated = false;
}

void Display::open(const std::string& title, int width, int height, bool headless,
                   RendererChoice renderer) {
    // A second open is ignored, even with another size; close has to come first.
    if (isOpen()) return;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw sdlError("cannot start video");
    mTitle = title;
    mWidth = width;
    mHeight = height;
    if (headless) {
        mSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!mSurface) throw sdlError("cannot create offscreen surface");
        // The renderer draws straight into the surface's memory and does not own it, so close
        // frees both.
        mRenderer = SDL_CreateSoftwareRenderer(mSurface);
    } else {
        mWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, SDL_WINDOW_SHOWN);
        if (!mWindow) throw sdlError("cannot open window");
        if (renderer != RendererChoice::Software) {
            mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED);
            mAccelerated = mRenderer != nullptr;
            if (!mRenderer)
                printLine(std::string("no accelerated renderer (") + SDL_GetError() +
                          "): drawing with the software renderer");
        }
        // Reached both when software was chosen and when the accelerated renderer could not be
        // made.
        if (!mRenderer) {
            // Software pixels go to the window as they are, not through an
            // OpenGL texture of SDL's.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!mRenderer) throw sdlError("cannot create renderer");
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    clear();
}

void Display::clear() {
    if (!mRenderer) return;
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
    SDL_RenderClear(mRenderer);
}

void Display::present() {
    if (mRenderer && mWindow) SDL_RenderPresent(mRenderer);
}

namespace {
bool isPng(const std::string& file) {
    static const char signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    char head[8] = {};
    std::ifstream in(file, std::ios::binary);
    // A file shorter than eight bytes fails the read and counts as not PNG, so saveScreenshot
    // refuses to replace even an empty file.
    return in.read(head, 8) && std::equal(head, head + 8, signature);
}
} // namespace

void Display::saveScreenshot(const std::string& file) const {
    if (!mRenderer) throw std::runtime_error("screenshot " + file + ": nothing is drawn yet");
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, mWidth, mHeight, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!shot) throw sdlError("screenshot " + file);
    // A failure is kept in rc rather than thrown here, so that the surface is freed below first.
    int rc = SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_ABGR8888, shot->pixels,
                                  shot->pitch);
    // Never over another kind of file (a mistyped name may be the configuration).
    if (rc == 0 && std::filesystem::exists(file) && !isPng(file)) {
        SDL_FreeSurface(shot);
        throw std::runtime_error("screenshot " + file +
                                 ": refusing to overwrite a file that is not a PNG image");
    }
    // Written beside it, then renamed over it: a run killed meanwhile leaves
    // the old file (or none), never a part of one.
    const std::string temp = file + ".part";
    if (rc == 0) rc = IMG_SavePNG(shot, temp.c_str());
    SDL_FreeSurface(shot);
    std::error_code ec;
    if (rc == 0) std::filesystem::rename(temp, file, ec);
    if (rc != 0 || ec) {
        std::error_code ignored;
        // The overload with an error code keeps a failed cleanup from throwing in place of the
        // real error.
        std::filesystem::remove(temp, ignored);
        // A failed rename reports through ec, the earlier steps through SDL's error text.
        if (ec) throw std::runtime_error("cannot write screenshot " + file + ": " + ec.message());
        throw sdlError("cannot write screenshot " + file);
    }
}

} // namespace engine
