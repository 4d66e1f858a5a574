#pragma once
// The drawing surface: a desktop window, or an offscreen software surface for
// headless runs. Both draw through an SDL software renderer, so a screenshot
// of either is the same picture.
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
    // shown; the title is kept for the record. Throws on failure.
    void open(const std::string& title, int width, int height, bool headless);
    // Releases the surface (before SDL is shut down).
    void close();
    bool isOpen() const { return mRenderer != nullptr; }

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
    std::string mTitle;
};

} // namespace engine
