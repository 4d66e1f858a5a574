#pragma once
// The reader of exported animation data files (`resources/balloons.fla`): a
// JSON object in sheet form (`texture` and decks "1", "2", ...) or animation
// form (`texture`, `fps`, one `spriteDeck`, `frames`). A file's atlas image
// lies in the file's own folder.
#include "common/libs/config.h"
#include "engine/animCurve.h"
#include "engine/animDeck.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Texture;
}

namespace nimbo {
class Context;
class SpriteDeck;
class Texture;
} // namespace nimbo

namespace nimbo::flash {

// The folder of a data file: its path up to and including the last "/" ("" without one).
std::string folderOf(const std::string& file);
// Whether the data is in animation form (it has `fps`).
bool isAnimation(const Json& data);
// The path of the file's atlas image: its folder followed by `texture`.
// Throws an Error naming the file when `texture` is missing.
std::string atlasOf(const Json& data, const std::string& file);
// The deck records of the data in order: the `spriteDeck` of an animation,
// else "1", "2", ... up to the first missing number. Throws naming the file
// when there are none.
std::vector<const Json*> deckRecords(const Json& data, const std::string& file);

// Fills a deck from a deck record: atlas rectangles (turned ones when `r` is
// true), quads (rectangles and four-corner quads) with every y negated, prims
// and sprites. Throws an Error naming the file and the entry for a malformed
// record or a reference out of range.
void fillDeck(engine::AnimDeck& deck, const Json& record, const std::string& file);
// A new deck filled from the record, on the texture.
std::shared_ptr<engine::AnimDeck>
buildDeck(const Json& record, std::shared_ptr<engine::Texture> texture, const std::string& file);

// While the flow loads (textures are forced), starts decoding the atlas the
// art build puts beside a data file (the file's name followed by ".png") on
// another thread, so that it decodes while the data file is read; only when
// the context has read neither yet. The atlas is loaded from what the data
// file names, as always: a guess that does not match is dropped.
void decodeAtlasAhead(Context& context, const std::string& file);
// While the flow loads, starts decoding the files' images in their order, a
// few at once: each image file (".png") itself, each data file's atlas as
// decodeAtlasAhead guesses it.
void decodeFilesAhead(Context& context, const std::vector<std::string>& files);
// The data file's atlas through the context's cache; raises an Error naming
// the data file and the atlas when the image is missing.
std::shared_ptr<Texture> loadAtlas(Context& context, const Json& data, const std::string& file);
// All decks of a data file, read through the context's caches (the data with
// doDataFile, the atlas with loadTexture). A missing or broken file fails as
// safe's dofile does; bad records raise errors naming the file.
std::vector<std::shared_ptr<SpriteDeck>> loadSpriteDecks(Context& context,
                                                         const std::string& filename);
// The first deck of loadSpriteDecks.
std::shared_ptr<SpriteDeck> loadSpriteDeck(Context& context, const std::string& filename);
// One SpriteDeck (a raw object of the context) from a deck record on a
// Texture; `file` names the data in errors.
std::shared_ptr<SpriteDeck> newQuadListDeck(Context& context, const Json& spec,
                                            const std::shared_ptr<Texture>& texture,
                                            const std::string& file = "");
// The same for a record of a document that is never changed while it lives
// (the data of a context's doDataFile): a record is read once while its
// document lives, and later decks of it are copies of what it gave.
std::shared_ptr<SpriteDeck>
newQuadListDeck(Context& context, const std::shared_ptr<const Json>& document, const Json& record,
                const std::shared_ptr<Texture>& texture, const std::string& file);

// A frame range of an animation as a curve of sprite numbers.
struct FrameCurve {
    std::shared_ptr<engine::AnimCurve> curve;
    double spanStart = 0, spanEnd = 0;
};
// Frames startFrame..endFrame (from 1; by default the first and the last) as
// flat keys of their sprite numbers at their timeline times from 0, plus a
// closing key one step after the last. Throws an Error: "it looks like you
// imported a non anim file." without `fps`, the frame messages for a frame
// outside 1..n, and a message naming the file for malformed frames.
FrameCurve buildFrameCurve(const Json& data, const std::string& file,
                           std::optional<int> startFrame = {}, std::optional<int> endFrame = {});

} // namespace nimbo::flash
