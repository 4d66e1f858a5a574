#include "engine/texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <stdexcept>
#include <unordered_set>

namespace engine {

namespace {
// Every live texture, so a renderer's uploads can be released before it goes.
std::unordered_set<Texture*>& registry() {
    static std::unordered_set<Texture*> textures;
    return textures;
}
} // namespace

void Texture::releaseAll(SDL_Renderer* renderer) {
    for (Texture* t : registry()) {
        if (t->mRenderer != renderer) continue;
        if (t->mTexture) SDL_DestroyTexture(t->mTexture);
        t->mTexture = nullptr;
        t->mRenderer = nullptr;
    }
}

namespace {
// One pixel format for every image, with alpha. Frees what it is given.
SDL_Surface* converted(SDL_Surface* surface, const std::string& name) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb) throw std::runtime_error("cannot convert image \"" + name + "\": " + SDL_GetError());
    return argb;
}

SDL_Surface* decode(const std::string& file) {
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) throw std::runtime_error("cannot load image \"" + file + "\": " + IMG_GetError());
    return converted(surface, file);
}
} // namespace

std::shared_ptr<Texture> Texture::load(const std::string& file) {
    std::shared_ptr<Texture> texture(new Texture());
    SDL_Surface* argb = decode(file);
    texture->mSurface = argb;
    texture->mWidth = argb->w;
    texture->mHeight = argb->h;
    texture->mName = texture->mFile = file;
    registry().insert(texture.get());
    return texture;
}

std::shared_ptr<Texture> Texture::fromSurface(SDL_Surface* surface, const std::string& name) {
    if (!surface) throw std::runtime_error("no image for texture \"" + name + "\"");
    SDL_Surface* argb = converted(surface, name);
    std::shared_ptr<Texture> texture(new Texture());
    texture->mSurface = argb;
    texture->mWidth = argb->w;
    texture->mHeight = argb->h;
    texture->mName = name;
    registry().insert(texture.get());
    return texture;
}

Texture::~Texture() {
    registry().erase(this);
    if (mTexture) SDL_DestroyTexture(mTexture);
    if (mSurface) SDL_FreeSurface(mSurface);
}

std::shared_ptr<const SDL_Surface> Texture::pixels() const {
    if (mSurface) return {mSurface, [](const SDL_Surface*) {}}; // held by the texture
    if (mFile.empty()) return nullptr;
    try {
        return {decode(mFile),
                [](const SDL_Surface* s) { SDL_FreeSurface(const_cast<SDL_Surface*>(s)); }};
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool Texture::canDrawOn(SDL_Renderer* renderer) const {
    return (mTexture && mRenderer == renderer) || mSurface || !mFile.empty();
}

SDL_Texture* Texture::on(SDL_Renderer* renderer) {
    if (mTexture && mRenderer == renderer) return mTexture;
    if (mTexture) SDL_DestroyTexture(mTexture);
    mTexture = nullptr;
    mRenderer = renderer;
    if (!mSurface && !mFile.empty()) {
        try {
            mSurface = decode(mFile);
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    if (!mSurface) return nullptr;
    mTexture = SDL_CreateTextureFromSurface(renderer, mSurface);
    if (!mTexture) return nullptr;
    SDL_SetTextureBlendMode(mTexture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(mTexture, SDL_ScaleModeLinear);
    // The renderer holds the pixels now.
    SDL_FreeSurface(mSurface);
    mSurface = nullptr;
    return mTexture;
}

} // namespace engine
