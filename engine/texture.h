#pragma once
// An image for drawing: loaded from a PNG (or made from a surface), uploaded to
// the display's renderer on first use, drawn with linear filtering and no wrapping.
#include "engine/histogram.h"
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Texture {
  public:
    // Loads a PNG file. Throws naming the file when it cannot be read.
    static std::shared_ptr<Texture> load(const std::string& file);
    // Takes over a surface (for example rendered text); `name` is for messages.
    static std::shared_ptr<Texture> fromSurface(SDL_Surface* surface, const std::string& name);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The image's size in pixels.
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    const std::string& name() const { return mName; }
    // The loaded image (ARGB8888), for reading its pixels.
    const SDL_Surface* surface() const { return mSurface; }

    // The texture on a renderer, uploaded on the first call for that renderer.
    // Returns nullptr when the upload fails.
    SDL_Texture* on(SDL_Renderer* renderer);
    // Whether the image has been uploaded to a renderer (drawn at least once).
    bool uploaded() const { return mTexture != nullptr; }

    // Releases every texture uploaded to a renderer that is about to be destroyed.
    static void releaseAll(SDL_Renderer* renderer);

  private:
    Texture() = default;
    SDL_Surface* mSurface = nullptr; // kept so the image can be uploaded to a new renderer
    SDL_Texture* mTexture = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    int mWidth = 0, mHeight = 0;
    std::string mName;
    Counted mCounted{"texture"};
};

} // namespace engine
