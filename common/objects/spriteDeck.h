#pragma once
// A SpriteDeck: the deck of one deck record of an exported animation data
// file, on its atlas texture. A prop with it shows sprite getIndex(); numbers
// outside 1 to getFrameCount() (-1 in particular) show nothing.
#include "engine/animDeck.h"

#include <memory>
#include <string>

namespace nimbo {

class Context;

class SpriteDeck : public engine::AnimDeck {
  public:
    // The number of sprites.
    int getFrameCount() const { return spriteCount(); }
};

// The first deck of the data file, read once per context (key "spritedeck:"
// and the file name).
std::shared_ptr<SpriteDeck> loadSpriteDeck(Context& context, const std::string& file);

} // namespace nimbo
