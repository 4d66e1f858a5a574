/*
 * Gets a deck through the context's cache, under a key prefix that keeps it apart from other
 * resources of that file.
 */
#include "common/objects/spriteDeck.h"

#include "common/libs/flash.h"
#include "common/objects/context.h"

namespace nimbo {

std::shared_ptr<SpriteDeck> loadSpriteDeck(Context& context, const std::string& file) {
    return context.loadCached<SpriteDeck>("spritedeck:" + file, "spritedeck", file,
                                          [&] { return flash::loadSpriteDeck(context, file); });
}

} // namespace nimbo
