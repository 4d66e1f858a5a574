#pragma once
// A Texture: an image for drawing, made by loadTexture of a context and cached
// there by file name (linear filtering, no wrapping). While `forceIntoVRAM` of
// `globals` is set, every new texture is drawn off-screen each frame so the
// scene being loaded does not stall on uploads when it first shows.
#include "common/objects/context.h"
#include "engine/deck.h"
#include "engine/texture.h"

#include <memory>
#include <string>
#include <utility>

namespace nimbo {

class Texture : public BaseObject {
  public:
    Texture();

    // Loads the image file; raises `file not found "FILE"` when it is missing
    // and an error naming it when it cannot be read.
    void load(const std::string& file);
    // The engine texture (none before a load, or after destroy).
    const std::shared_ptr<engine::Texture>& getTexture() const { return mTexture; }
    // The image's width and height in pixels (0, 0 before a load).
    std::pair<int, int> getSize() const;

    // Hands an off-screen prop showing this texture to navMgr, which draws it
    // after every layer each frame, and waits one frame (inside a coroutine).
    void forceIntoVRAM();

  private:
    // What the forced prop draws; the image arrives with the load.
    std::shared_ptr<engine::QuadDeck> mForcedDeck;
    std::shared_ptr<engine::Texture> mTexture;
};

// Made by loadTexture only; forces itself at once while globals.forceIntoVRAM is true.
inline const FactoryMethod<Texture> newTexture{"newTexture"};

// The texture of the file, made once per context (key: the file name).
std::shared_ptr<Texture> loadTexture(Context& context, const std::string& file);
// While textures are forced (the flow's loading), starts decoding the image
// file on another thread for a loadTexture of it soon after, unless the
// context has its texture already or there is no such file.
void decodeTextureAhead(Context& context, const std::string& file);

} // namespace nimbo
