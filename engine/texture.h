#pragma once
// An image for drawing: loaded from a PNG (or made from a surface), uploaded to
// the display's renderer on first use, drawn with linear filtering and no wrapping.
// Once uploaded, the decoded image is freed, so its pixels are held once: a
// texture of a file reads the file again when it needs them again.
#include "engine/histogram.h"
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;
struct SDL_Rect;

namespace engine {

class Texture {
  public:
    // Loads a PNG file. Throws naming the file when it cannot be read.
    static std::shared_ptr<Texture> load(const std::string& file);
    // Starts decoding a PNG file on another thread, so that the next `load` of
    // that file takes the decoded image (or the error) instead of decoding it
    // then: the caller can go on meanwhile. Files asked for are decoded in the
    // order asked, a few at once, and no more are decoded ahead of the loads
    // than decode at once; a load of one not started yet decodes it itself at
    // once. A call for a file already asked for does nothing.
    static void decodeAhead(const std::string& file);
    // Drops every decode ahead that no load has taken, waiting for those
    // running, and frees their images.
    static void dropDecodesAhead();
    // Takes over a surface (for example rendered text); `name` is for messages.
    static std::shared_ptr<Texture> fromSurface(SDL_Surface* surface, const std::string& name);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The image's size in pixels.
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    const std::string& name() const { return mName; }
    // The image's pixels (ARGB8888) for reading: the decoded image while it is
    // held, else the file read again; none for a texture made from a surface
    // that has been uploaded.
    std::shared_ptr<const SDL_Surface> pixels() const;

    // The texture on a renderer, uploaded on the first call for that renderer
    // (the decoded image is then freed). Returns nullptr when the upload fails,
    // or when a texture made from a surface is asked for on another renderer:
    // its maker then makes it again (see canDrawOn).
    SDL_Texture* on(SDL_Renderer* renderer);
    // Whether `on` can give a texture for the renderer.
    bool canDrawOn(SDL_Renderer* renderer) const;
    // Whether the image has been uploaded to a renderer (drawn at least once).
    bool uploaded() const { return mTexture != nullptr; }

    // The part `src` of the image stretched to w x h pixels on a software
    // renderer, made as that renderer stretches a picture it draws scaled, so
    // drawing it unscaled gives the same pixels without stretching every frame.
    // Made on the second request for the same part and size (one asked for
    // once, like a frame of an animation, is not kept) and kept while used,
    // within a fixed budget of memory for all textures (the least recently
    // used go first); freed with the texture or its upload. Nullptr when none
    // is kept (yet): draw as usual.
    SDL_Texture* stretchedOn(SDL_Renderer* renderer, const SDL_Rect& src, int w, int h);

    // Releases every texture uploaded to a renderer that is about to be destroyed.
    static void releaseAll(SDL_Renderer* renderer);

  private:
    Texture() = default;
    SDL_Surface* mSurface = nullptr; // the decoded image until it is uploaded
    std::string mFile;               // the file it was read from, if any
    SDL_Texture* mTexture = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    int mWidth = 0, mHeight = 0;
    std::string mName;
    Counted mCounted{"texture"};
};

} // namespace engine
