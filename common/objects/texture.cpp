#include "common/objects/texture.h"

#include "common/libs/globals.h"
#include "common/libs/util.h"
#include "common/objects/contextMgr.h"
#include "common/objects/navMgr.h"
#include "common/objects/prop.h"
#include "engine/prop.h"
#include "engine/texture.h"

#include <filesystem>

namespace nimbo {

Texture::Texture() {
    getClassName.override([](const auto&) { return std::string("texture"); });
    destroy.override([this](const Op<void()>::Super& super) {
        super();
        mTexture.reset();
    });
}

void Texture::load(const std::string& file) {
    util::affirmFile(file);
    try {
        mTexture = engine::Texture::load(file);
    } catch (const std::exception& e) {
        throw Error(e.what());
    }
    if (mForcedDeck) mForcedDeck->setTexture(mTexture);
}

std::pair<int, int> Texture::getSize() const {
    return mTexture ? std::pair{mTexture->width(), mTexture->height()} : std::pair{0, 0};
}

void Texture::forceIntoVRAM() {
    // Raw objects of the menu context: neither recorded nor destroyed by it.
    auto make = [](auto tag) {
        using T = typename decltype(tag)::type;
        return menuContext ? menuContext->newRaw<T>("deck") : std::make_shared<T>();
    };
    mForcedDeck = make(std::type_identity<engine::QuadDeck>{});
    mForcedDeck->setTexture(mTexture);
    mForcedDeck->setRect({-1, -1, 1, 1});
    mForcedDeck->setUVRect({0, 0, 1, 1});
    auto prop = make(std::type_identity<engine::Prop>{});
    prop->setDeck(mForcedDeck);
    prop->setLoc(-10000, -10000);
    navMgr.forceIntoVRAM(prop);
}

namespace {
// Whether a texture made now forces itself into video memory.
bool forcesTextures() {
    return globals && globals->forceIntoVRAM.value_or(false);
}
} // namespace

void decodeTextureAhead(Context& context, const std::string& file) {
    std::error_code ec;
    if (forcesTextures() && !context.hasResource(Context::textureKey(file)) &&
        std::filesystem::is_regular_file(file, ec))
        engine::Texture::decodeAhead(file);
}

std::shared_ptr<Texture> loadTexture(Context& context, const std::string& file) {
    util::affirmFile(file); // before a texture is made (and forced) for nothing
    return context.loadCached<Texture>(Context::textureKey(file), "texture", file, [&] {
        // A forced texture waits a frame before its image is loaded: the
        // image is decoded meanwhile, while the loading screen draws.
        if (forcesTextures()) engine::Texture::decodeAhead(file);
        auto texture = newTexture(context); // forced here when the flow asks for it
        texture->load(file);
        return texture;
    });
}

NIMBO_MODULE("common.objects.texture") {
    contextMgr.registerFactoryMethod(newTexture, [](Context&) {
        auto texture = std::make_shared<Texture>();
        if (forcesTextures()) texture->forceIntoVRAM();
        return texture;
    });
    // A prop's loadTexture shares the context's Texture of the file.
    propTextureLoader() = [](Context& context, const std::string& file) {
        return loadTexture(context, file)->getTexture();
    };
}

} // namespace nimbo
