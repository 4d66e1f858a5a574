#pragma once
// The drawing surface: a desktop window, or an offscreen software surface for
// headless runs. Headless runs always draw through SDL's software renderer, so
// their screenshots repeat exactly; a window prefers the accelerated renderer,
// whose pictures differ from the software ones by a few levels at most.
#include "engine/options.h"

#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Display {
  public:
    Display() = default;
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Opens the surface, width x height pixels. With headless set nothing is
    // shown; the title is kept for the record. A window draws with the chosen
    // renderer; where the accelerated one cannot be made it logs one line and
    // draws in software. Throws on failure.
    void open(const std::string& title, int width, int height, bool headless,
              RendererChoice renderer = RendererChoice::Default);
    // Releases the surface (before SDL is shut down).
    void close();
    bool isOpen() const { return mRenderer != nullptr; }
    // Whether the open surface draws with an accelerated renderer.
    bool accelerated() const { return mAccelerated; }

    SDL_Renderer* renderer() const { return mRenderer; }
    SDL_Window* window() const { return mWindow; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    const std::string& title() const { return mTitle; }

    // Clears to black; presents (a no-op offscreen).
    void clear();
    void present();

    // Writes what was drawn since the last clear as a PNG. Throws naming the file.
    void saveScreenshot(const std::string& file) const;

  private:
    SDL_Window* mWindow = nullptr;
    SDL_Surface* mSurface = nullptr; // offscreen target when headless
    SDL_Renderer* mRenderer = nullptr;
    int mWidth = 0;
    int mHeight = 0;
    bool mAccelerated = false;
    std::string mTitle;
};

} // namespace engine
