/*
 * Turns exported animation JSON into sprite decks and frame curves. loadSpriteDecks reads the data
 * file, picks out its deck records, loads the one atlas they share and has newQuadListDeck fill a
 * deck from each. The filling checks the indexes between the record's lists and reports bad data
 * as an Error naming the file and the entry. Decks filled from a shared document are remembered
 * while that document lives, so loading it again copies the deck instead of parsing it.
 * buildFrameCurve works separately, on the timing in the same kind of data.
 */
#include "common/libs/flash.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

#include "common/libs/log.h"
#include "common/libs/safe.h"
#include "common/libs/util.h"
#include "common/objects/context.h"
#include "common/objects/spriteDeck.h"
#include "common/objects/texture.h"

namespace nimbo::flash {

namespace {

[[noreturn]] void fail(const std::string& file, const std::string& what) {
    throw Error("animation data \"" + file + "\": " + what);
}

// Where in the file a value lies ("deck", "quads entry 3 v0"), put into words
// only for an error: decks are built on every load.
struct Where {
    const char* name;             // a part of the file, or the list of an entry
    std::size_t entry = 0;        // the entry of the list, from 1; 0 for none
    const char* corner = nullptr; // a quad's corner within the entry
    // Not explicit, so callers can pass a plain literal such as "the animation". Only the pointer
    // is kept, so the text must outlive the Where.
    Where(const char* part) : name(part) {}
    Where(const char* list, std::size_t index) : name(list), entry(index + 1) {}
    std::string text() const {
        std::string out = name;
        if (entry) out += " entry " + std::to_string(entry);
        if (corner) out += std::string(" ") + corner;
        return out;
    }
};

// Keys as views: the object's lookup then compares lengths, not terminators.
const Json& member(const Json& object, std::string_view key, const std::string& file,
                   const Where& where) {
    // A value that is not an object gets the same error as an object without the key, so callers
    // need not check the type first.
    if (object.is_object()) {
        auto it = object.find(key);
        if (it != object.end()) return *it;
    }
    fail(file, where.text() + " has no \"" + std::string(key) + "\"");
}

double number(const Json& object, std::string_view key, const std::string& file,
              const Where& where) {
    const Json& v = member(object, key, file, where);
    if (!v.is_number()) fail(file, where.text() + ": \"" + std::string(key) + "\" is not a number");
    return v.get<double>();
}

// The range test is written as a negation so that NaN, for which both comparisons are false, is
// refused too. 3.0 passes as 3, while 3.5 is an error.
int whole(const Json& object, std::string_view key, const std::string& file, const Where& where) {
    double v = number(object, key, file, where);
    // Range first: converting a number beyond int is undefined.
    if (!(v >= -2147483648.0 && v <= 2147483647.0) || v != std::floor(v))
        fail(file, where.text() + ": \"" + std::string(key) + "\" is not a whole number");
    return int(v);
}

const Json& list(const Json& record, std::string_view key, const std::string& file,
                 const Where& where) {
    const Json& v = member(record, key, file, where);
    if (!v.is_array()) fail(file, where.text() + ": \"" + std::string(key) + "\" is not a list");
    return v;
}

engine::Vec2 corner(const Json& quad, const char* key, const std::string& file,
                    const Where& where) {
    const Json& v = member(quad, key, file, where);
    // A copy, so the corner's name appears in errors about its x and y without changing the
    // caller's Where.
    Where at = where;
    at.corner = key;
    // y negated: the exporter lays out y down, the world is y up.
    return {number(v, "x", file, at), -number(v, "y", file, at)};
}

// Whether an atlas rectangle is marked turned ("r": true).
bool isTurned(const Json& rect) {
    if (!rect.is_object()) return false;
    auto it = rect.find(std::string_view("r"));
    return it != rect.end() && it->is_boolean() && it->get<bool>();
}

} // namespace

// Keeps the slash so that a file name can be appended directly: "a/b" gives "a/", and "b" gives an
// empty text.
std::string folderOf(const std::string& file) {
    std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? "" : file.substr(0, slash + 1);
}

// The "fps" key alone tells an animation, with one deck under "spriteDeck", from a plain set of
// decks under "1", "2" and so on.
bool isAnimation(const Json& data) {
    return data.is_object() && data.contains("fps");
}

// The name under "texture" is taken relative to the data file's own folder.
std::string atlasOf(const Json& data, const std::string& file) {
    const Json& texture = member(data, "texture", file, "the file");
    if (!texture.is_string()) fail(file, "\"texture\" is not a text");
    return folderOf(file) + texture.get<std::string>();
}

// The pointers lead into `data`, which must stay alive and unchanged while they are used.
std::vector<const Json*> deckRecords(const Json& data, const std::string& file) {
    if (!data.is_object()) fail(file, "the data is not a table");
    std::vector<const Json*> records;
    if (isAnimation(data)) {
        records.push_back(&member(data, "spriteDeck", file, "the animation"));
    } else {
        // Stops at the first missing number: with keys "1", "2" and "4" only two decks are found.
        for (int i = 1; data.contains(std::to_string(i)); ++i)
            records.push_back(&data[std::to_string(i)]);
    }
    if (records.empty()) fail(file, "no deck (neither \"spriteDeck\" nor \"1\")");
    return records;
}

std::shared_ptr<engine::AnimDeck>
buildDeck(const Json& record, std::shared_ptr<engine::Texture> texture, const std::string& file) {
    auto deck = std::make_shared<engine::AnimDeck>();
    fillDeck(*deck, record, file);
    deck->setTexture(std::move(texture));
    return deck;
}

// The lists build on each other: a prim names a rectangle and a quad, and a sprite names a run of
// prims. An error thrown midway leaves the target partly filled, so callers must drop it then.
void fillDeck(engine::AnimDeck& target, const Json& record, const std::string& file) {
    engine::AnimDeck* deck = &target;
    const Where where = "deck";
    if (!record.is_object()) fail(file, "a deck is not a table");
    const Json& uvs = list(record, "uvRects", file, where);
    const Json& quads = list(record, "quads", file, where);
    const Json& prims = list(record, "prims", file, where);
    const Json& sprites = list(record, "sprites", file, where);

    // The deck numbers its entries from 1 and the JSON lists from 0, which is why i + 1 is passed
    // here and in the loops below.
    deck->reserveUVRects(int(uvs.size()));
    for (std::size_t i = 0; i < uvs.size(); ++i) {
        const Json& r = uvs[i];
        const Where at("uvRects", i);
        bool turned = isTurned(r);
        const double x0 = number(r, "x0", file, at), y0 = number(r, "y0", file, at),
                     x1 = number(r, "x1", file, at), y1 = number(r, "y1", file, at);
        // A turned piece is copied upright pixel by pixel, so it must lie
        // inside the atlas (texture units 0 to 1).
        if (turned &&
            !(x0 >= 0 && x0 <= 1 && y0 >= 0 && y0 <= 1 && x1 >= 0 && x1 <= 1 && y1 >= 0 && y1 <= 1))
            fail(file, at.text() + ": a turned rectangle must lie inside the atlas (0 to 1)");
        deck->setUVRect(int(i + 1), x0, y0, x1, y1, turned);
    }
    deck->reserveQuads(int(quads.size()));
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const Json& q = quads[i];
        const Where at("quads", i);
        // "v0" alone selects the four-corner form, and a quad that has it but lacks another corner
        // is an error. Other quads must give two opposite corners as x0, y0, x1 and y1.
        if (q.is_object() && q.contains("v0")) {
            // v0 receives the image's bottom-left corner, v1 bottom-right, v2 top-right, v3
            // top-left.
            deck->setQuad(int(i + 1), {corner(q, "v3", file, at), corner(q, "v2", file, at),
                                       corner(q, "v1", file, at), corner(q, "v0", file, at)});
        } else {
            // y is negated here for the same reason as in corner.
            deck->setRect(int(i + 1), number(q, "x0", file, at), -number(q, "y0", file, at),
                          number(q, "x1", file, at), -number(q, "y1", file, at));
        }
    }
    deck->reservePrims(int(prims.size()));
    for (std::size_t i = 0; i < prims.size(); ++i) {
        const Where at("prims", i);
        int uv = whole(prims[i], "uv", file, at), q = whole(prims[i], "q", file, at);
        if (uv < 1 || uv > int(uvs.size()))
            fail(file, at.text() + ": uv " + std::to_string(uv) +
                           " is not an atlas rectangle (1 to " + std::to_string(uvs.size()) + ")");
        if (q < 1 || q > int(quads.size()))
            fail(file, at.text() + ": q " + std::to_string(q) + " is not a quad (1 to " +
                           std::to_string(quads.size()) + ")");
        deck->setPrim(int(i + 1), uv, q);
    }
    deck->reserveSprites(int(sprites.size()));
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const Where at("sprites", i);
        int base = whole(sprites[i], "base", file, at), size = whole(sprites[i], "size", file, at);
        // In 64 bits: base + size - 1 may lie beyond int.
        const std::int64_t last = std::int64_t(base) + size - 1;
        // Base 5 with size 3 needs prims 5 to 7, so at least 7 must exist. Size 0 is allowed as an
        // empty sprite: base 1 then gives a last of 0, which passes even without prims.
        if (size < 0 || base < 1 || last > std::int64_t(prims.size()))
            fail(file, at.text() + ": prims " + std::to_string(base) + " to " +
                           std::to_string(last) + " are not all prims (1 to " +
                           std::to_string(prims.size()) + ")");
        deck->setSprite(int(i + 1), base, size);
    }
}

// Works from the file name alone, before the data is read: for "a/hero" it tries "a/hero.png". The
// atlas really used is the one named under "texture", which loadAtlas looks up later. A data file
// the context already holds is skipped.
void decodeAtlasAhead(Context& context, const std::string& file) {
    if (!context.hasResource(Context::dataFileKey(file)))
        decodeTextureAhead(context, file + ".png");
}

void decodeFilesAhead(Context& context, const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        if (file.ends_with(".png"))
            decodeTextureAhead(context, file);
        else
            decodeAtlasAhead(context, file);
    }
}

// The atlas is looked for on disk first, so that a missing one is reported together with the data
// file that names it.
std::shared_ptr<Texture> loadAtlas(Context& context, const Json& data, const std::string& file) {
    std::string atlas = atlasOf(data, file);
    if (!std::filesystem::is_regular_file(atlas)) fail(file, "atlas \"" + atlas + "\" not found");
    return nimbo::loadTexture(context, atlas);
}

std::vector<std::shared_ptr<SpriteDeck>> loadSpriteDecks(Context& context,
                                                         const std::string& filename) {
    util::validate{filename.empty() ? std::optional<std::string>() : filename};
    // Comes before the data file is read, because decodeAtlasAhead goes by whether the context
    // already holds that file.
    decodeAtlasAhead(context, filename);
    std::shared_ptr<const Json> data = context.doDataFile(filename);
    if (!data) fail(filename, "the file gave no data");
    std::vector<const Json*> records = deckRecords(*data, filename);
    std::shared_ptr<Texture> texture = loadAtlas(context, *data, filename);
    std::vector<std::shared_ptr<SpriteDeck>> decks;
    // Passing the shared document, not just the record, selects the overload that remembers filled
    // decks.
    for (const Json* record : records)
        decks.push_back(newQuadListDeck(context, data, *record, texture, filename));
    return decks;
}

// Builds all the file's decks and returns the first. front() has an element to return because
// deckRecords throws when it finds no deck.
std::shared_ptr<SpriteDeck> loadSpriteDeck(Context& context, const std::string& filename) {
    return loadSpriteDecks(context, filename).front();
}

// Fills the deck anew on each call: a bare reference gives no way to tell how long the spec lives,
// so nothing is remembered.
std::shared_ptr<SpriteDeck> newQuadListDeck(Context& context, const Json& spec,
                                            const std::shared_ptr<Texture>& texture,
                                            const std::string& file) {
    util::validate{spec, texture};
    auto deck = context.newRaw<SpriteDeck>("deck");
    fillDeck(*deck, spec, file);
    deck->setTexture(texture->getTexture());
    return deck;
}

namespace {
// A record's deck as it was filled (without a texture), while its document lives.
struct FilledRecord {
    // Weak, so that remembering a deck does not keep its document in memory.
    std::weak_ptr<const Json> document;
    // Points into the document and serves only as an identity to compare; it is not read through.
    const Json* record;
    engine::AnimDeck filled;
};
std::vector<FilledRecord>& filledRecords() {
    static std::vector<FilledRecord> records;
    return records;
}
} // namespace

std::shared_ptr<SpriteDeck>
newQuadListDeck(Context& context, const std::shared_ptr<const Json>& document, const Json& record,
                const std::shared_ptr<Texture>& texture, const std::string& file) {
    util::validate{document, texture};
    std::vector<FilledRecord>& records = filledRecords();
    // Expired entries go before the search, since a new document may place a record at the address
    // of a freed one and would otherwise match the wrong deck.
    std::erase_if(records, [](const FilledRecord& r) { return r.document.expired(); });
    auto known = std::find_if(records.begin(), records.end(), [&](const FilledRecord& r) {
        return r.record == &record && r.document.lock() == document;
    });
    auto deck = context.newRaw<SpriteDeck>("deck");
    if (known != records.end()) {
        // Assigns only the engine part of the deck, leaving what SpriteDeck adds as newRaw made
        // it.
        static_cast<engine::AnimDeck&>(*deck) = known->filled;
    } else {
        fillDeck(*deck, record, file);
        // Stored before the texture is set, so a later call can combine the same filled deck with
        // another texture. If fillDeck throws, nothing is remembered.
        records.push_back({document, &record, *deck});
    }
    deck->setTexture(texture->getTexture());
    return deck;
}

// Makes one key for each frame from startFrame to endFrame, both included, with the frame's id as
// its value. Starts are counted in frames, so they are divided by fps and shifted to make the
// first chosen frame begin at 0. At 10 fps with starts 0, 2 and 5 and startFrame 2, the keys lie
// at 0 and 0.3 seconds, and a closing key at 0.4.
FrameCurve buildFrameCurve(const Json& data, const std::string& file, std::optional<int> startFrame,
                           std::optional<int> endFrame) {
    if (!isAnimation(data)) throw Error("it looks like you imported a non anim file.");
    const double fps = number(data, "fps", file, "the animation");
    if (fps <= 0) fail(file, "\"fps\" must be above 0");
    const Json& frames = list(data, "frames", file, "the animation");
    const int n = int(frames.size());
    // Without limits the whole list is used. An empty list fails the startFrame test below, as no
    // first frame lies between 1 and 0.
    const int first = startFrame.value_or(1), last = endFrame.value_or(n);
    auto outside = [&](int frame, const char* which) {
        return Error("frame " + toText(frame) + " not found. for file \"" + file + "\", " + which +
                     " must be between 1 and " + toText(n) + ", inclusive.");
    };
    if (first < 1 || first > n) throw outside(first, "startFrame");
    if (last < 1 || last > n) throw outside(last, "endFrame");
    if (first > last)
        fail(file, "startFrame " + toText(first) + " is after endFrame " + toText(last));

    const double step = 1 / fps;
    const int count = last - first + 1;
    // Takes the frame number from 1, and Where adds the 1 back, so an error names the same number
    // the caller passed.
    auto frameAt = [&](int f, double& start, int& id) {
        const Where at("frames", std::size_t(f - 1));
        start = number(frames[std::size_t(f - 1)], "start", file, at);
        id = whole(frames[std::size_t(f - 1)], "id", file, at);
    };
    double firstStart = 0;
    int id = 0;
    // The first start is needed before the loop, as the key times are measured from it.
    frameAt(first, firstStart, id);
    FrameCurve out;
    out.curve = std::make_shared<engine::AnimCurve>();
    out.curve->reserveKeys(count + 1);
    double time = 0;
    for (int k = 0; k < count; ++k) {
        double start = 0;
        frameAt(first + k, start, id);
        double at = (start - firstStart) * step;
        // Equal starts are accepted; only a step backwards is an error. The first key has no
        // earlier one to compare with.
        if (k > 0 && at < time)
            fail(file, Where("frames", std::size_t(first + k - 1)).text() +
                           ": \"start\" goes back in time");
        time = at;
        out.curve->setKey(k + 1, time, id, engine::Ease::Flat);
    }
    out.spanStart = 0;
    // The span ends where the last frame starts, not at the closing key, so a single frame gives a
    // span of length 0.
    out.spanEnd = time;
    // The closing key repeats the last frame's id, still in `id` from the loop, one frame step
    // later. It is the extra key reserved above.
    out.curve->setKey(count + 1, time + step, id, engine::Ease::Flat);
    return out;
}

} // namespace nimbo::flash

NIMBO_MODULE("common.libs.flash") {}
