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

std::shared_ptr<Texture> Texture::load(const std::string& file) {
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) throw std::runtime_error("cannot load image \"" + file + "\": " + IMG_GetError());
    return fromSurface(surface, file);
}

std::shared_ptr<Texture> Texture::fromSurface(SDL_Surface* surface, const std::string& name) {
    if (!surface) throw std::runtime_error("no image for texture \"" + name + "\"");
    // One pixel format for every image, with alpha.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!converted)
        throw std::runtime_error("cannot convert image \"" + name + "\": " + SDL_GetError());
    std::shared_ptr<Texture> texture(new Texture());
    texture->mSurface = converted;
    texture->mWidth = converted->w;
    texture->mHeight = converted->h;
    texture->mName = name;
    registry().insert(texture.get());
    return texture;
}

Texture::~Texture() {
    registry().erase(this);
    if (mTexture) SDL_DestroyTexture(mTexture);
    if (mSurface) SDL_FreeSurface(mSurface);
}

SDL_Texture* Texture::on(SDL_Renderer* renderer) {
    if (mTexture && mRenderer == renderer) return mTexture;
    if (mTexture) SDL_DestroyTexture(mTexture);
    mTexture = SDL_CreateTextureFromSurface(renderer, mSurface);
    mRenderer = renderer;
    if (!mTexture) return nullptr;
    SDL_SetTextureBlendMode(mTexture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(mTexture, SDL_ScaleModeLinear);
    return mTexture;
}

} // namespace engine
