/*
 * Builds the JSON data file from the manifest and the packed rectangles, and checks such a file
 * against the manifest. imageOrder comes first: its list decides which image gets which atlas
 * rectangle number, so the packing handed to buildDataFile must have been made from the same list.
 * Sprites are runs of prims, and a prim joins a rectangle number with a quad number, all counted
 * from 1. checkDataFile works on the JSON rather than on the values used to build it, and every
 * disagreement it finds is thrown under the data name.
 */
#include "system/artExporter/deck.h"

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <stdexcept>

namespace artexport {

namespace {

struct Point {
    double x, y;
};

// Coordinates are kept to a hundredth of a unit so that equal placements
// share one quad.
double tidy(double value) {
    double rounded = std::round(value * 100.0) / 100.0;
    // -0.001 rounds to minus zero, which would be written differently from 0.0 and split equal
    // quads, since buildDeck compares them as text.
    return rounded == 0 ? 0.0 : rounded;
}

// The image's corners TL, TR, BR, BL after the piece's scale, turn and place.
std::vector<Point> corners(const Piece& piece, const Image& image) {
    double a = piece.rotation * std::numbers::pi / 180.0;
    double c = std::cos(a), s = std::sin(a);
    double hw = image.width / 2, hh = image.height / 2;
    std::vector<Point> result;
    for (Point p : {Point{-hw, -hh}, Point{hw, -hh}, Point{hw, hh}, Point{-hw, hh}}) {
        // Scale comes before the turn, so it acts along the image's own sides; a negative one
        // mirrors. A 100 by 40 image turned by 90 at 0, 0 has its top left (-50, -20) go to (20,
        // -50).
        double x = p.x * piece.sx, y = p.y * piece.sy;
        double px = piece.x + x * c - y * s, py = piece.y + x * s + y * c;
        // The pose is an affine map applied last, so it moves the piece after it has been placed.
        const auto& m = piece.pose;
        result.push_back({tidy(m[0] * px + m[2] * py + m[4]), tidy(m[1] * px + m[3] * py + m[5])});
    }
    return result;
}

OrderedJson quadOf(const Piece& piece, const Image& image) {
    // The exact comparisons below work because the corners are already rounded: the sine of half a
    // turn comes out near 1e-16, not 0, and could leave the edges not quite level.
    auto p = corners(piece, image);
    // A turn by a multiple of half a turn keeps the image's top and bottom
    // edges level: the rectangle form describes it, mirrored where x0 > x1 or
    // y0 > y1.
    if (p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x)
        return {{"x0", p[0].x}, {"y0", p[0].y}, {"x1", p[2].x}, {"y1", p[2].y}};
    auto corner = [](Point v) { return OrderedJson{{"x", v.x}, {"y", v.y}}; };
    return {{"v0", corner(p[3])}, {"v1", corner(p[2])}, {"v2", corner(p[1])}, {"v3", corner(p[0])}};
}

OrderedJson uvRectOf(const PackedRect& rect, const Packing& packing) {
    auto u = [&](int x) { return double(x) / packing.width; };
    auto v = [&](int y) { return double(y) / packing.height; };
    OrderedJson uv = {{"x0", u(rect.x)},
                      {"y0", v(rect.y)},
                      {"x1", u(rect.x + rect.width)},
                      {"y1", v(rect.y + rect.height)}};
    if (rect.turned) uv["r"] = true;
    return uv;
}

OrderedJson buildDeck(const Manifest& manifest, const std::vector<std::string>& order,
                      const Packing& packing) {
    std::map<std::string, int> uvIndex;
    OrderedJson uvRects = OrderedJson::array();
    for (size_t i = 0; i < order.size(); ++i) {
        uvIndex[order[i]] = int(i) + 1;
        uvRects.push_back(uvRectOf(packing.rects[i], packing));
    }
    std::map<std::string, int> quadIndex;
    OrderedJson quads = OrderedJson::array(), prims = OrderedJson::array();
    OrderedJson sprites = OrderedJson::array();
    for (const Sprite& sprite : manifest.sprites) {
        // The base is taken before this sprite's prims are added, which makes it the first of
        // them: three pieces in the first sprite give base 1, and the next sprite starts at 4.
        sprites.push_back({{"base", prims.size() + 1}, {"size", sprite.pieces.size()}});
        for (const Piece& piece : sprite.pieces) {
            OrderedJson quad = quadOf(piece, manifest.images.at(piece.image));
            // The quad's text is the key. emplace leaves an existing entry alone, so a repeated
            // placement gets the earlier number and adds no quad.
            auto [at, added] = quadIndex.emplace(quad.dump(), int(quads.size()) + 1);
            if (added) quads.push_back(quad);
            prims.push_back({{"uv", uvIndex.at(piece.image)}, {"q", at->second}});
        }
    }
    return {{"uvRects", uvRects}, {"quads", quads}, {"prims", prims}, {"sprites", sprites}};
}

[[noreturn]] void disagree(const Manifest& manifest, const std::string& what) {
    throw std::runtime_error(manifest.dataName + ": " + what);
}

// A count the manifest does not declare is not checked.
void checkCount(const Manifest& manifest, const std::string& key, int actual) {
    auto found = manifest.expected.find(key);
    if (found == manifest.expected.end()) return;
    if (!found->second.matches(actual)) {
        std::ostringstream text;
        text << "declares " << found->second.describe() << " " << key << " but has " << actual;
        disagree(manifest, text.str());
    }
}

void checkIndices(const Manifest& manifest, const nlohmann::json& deck) {
    int uvCount = int(deck.at("uvRects").size()), quadCount = int(deck.at("quads").size());
    int primCount = int(deck.at("prims").size());
    for (const auto& prim : deck.at("prims")) {
        int uv = prim.at("uv"), q = prim.at("q");
        if (uv < 1 || uv > uvCount || q < 1 || q > quadCount)
            disagree(manifest, "a prim refers to a missing atlas rectangle or quad");
    }
    // Runs must follow each other without gap or overlap: after base 1 and size 3 only base 4 is
    // accepted. Empty sprites are refused.
    int next = 1;
    for (const auto& sprite : deck.at("sprites")) {
        int base = sprite.at("base"), size = sprite.at("size");
        if (base != next || size < 1 || base + size - 1 > primCount)
            disagree(manifest, "sprite " + std::to_string(&sprite - &deck.at("sprites")[0] + 1) +
                                   " does not cover its own run of prims");
        next = base + size;
    }
}

void checkFrames(const Manifest& manifest, const nlohmann::json& data, int spriteCount) {
    // buildDataFile writes these same fixed values, so a change has to be made in both places.
    if (data.at("width") != 960 || data.at("height") != 640 || data.at("name") != "Scene 1")
        disagree(manifest, "the stage must be 960 by 640 and named \"Scene 1\"");
    if (data.at("fps") != manifest.fps)
        disagree(manifest, "declares " + std::to_string(manifest.fps) + " frames per second");
    const auto& frames = data.at("frames");
    if (data.at("length") != frames.size())
        disagree(manifest, "length differs from the number of frames");
    checkCount(manifest, "frames", int(frames.size()));
    // Must come before the loop, which reads manifest.frames at the same index.
    if (frames.size() != manifest.frames.size())
        disagree(manifest, "declares " + std::to_string(manifest.frames.size()) +
                               " frames but has " + std::to_string(frames.size()));
    for (size_t i = 0; i < frames.size(); ++i) {
        int id = frames[i].at("id");
        std::string frame = "frame " + std::to_string(i + 1);
        if (frames[i].at("start") != i)
            disagree(manifest, frame + " does not start at step " + std::to_string(i));
        if (id != manifest.frames[i])
            disagree(manifest, frame + " shows " + std::to_string(id) + ", declared " +
                                   std::to_string(manifest.frames[i]));
        // -1 is the one id allowed that names no sprite.
        if (id != -1 && (id < 1 || id > spriteCount))
            disagree(manifest,
                     frame + " shows sprite " + std::to_string(id) + ", which does not exist");
    }
}

} // namespace

// Images are listed once, at their first use: pieces A, B, A give A, B. An image no sprite uses is
// an error, because it would get no place in the atlas.
std::vector<std::string> imageOrder(const Manifest& manifest) {
    std::vector<std::string> order;
    std::set<std::string> seen;
    for (const Sprite& sprite : manifest.sprites)
        for (const Piece& piece : sprite.pieces)
            if (seen.insert(piece.image).second) order.push_back(piece.image);
    for (const auto& [name, image] : manifest.images)
        if (!seen.count(name)) disagree(manifest, "image \"" + name + "\" is used by no sprite");
    return order;
}

OrderedJson buildDataFile(const Manifest& manifest, const std::vector<std::string>& order,
                          const Packing& packing) {
    OrderedJson deck = buildDeck(manifest, order, packing);
    if (!manifest.animation) return {{"texture", manifest.texture}, {"1", deck}};
    OrderedJson frames = OrderedJson::array();
    for (size_t i = 0; i < manifest.frames.size(); ++i)
        frames.push_back({{"start", i}, {"id", manifest.frames[i]}});
    return {{"texture", manifest.texture},
            {"fps", manifest.fps},
            {"width", 960},
            {"height", 640},
            {"spriteDeck", deck},
            {"name", "Scene 1"},
            {"length", manifest.frames.size()},
            {"frames", frames}};
}

void checkDataFile(const Manifest& manifest, const nlohmann::json& data) {
    try {
        if (data.at("texture") != manifest.texture)
            disagree(manifest, "texture is not \"" + manifest.texture + "\"");
        // The presence of fps tells the two forms apart. It is settled first because it decides
        // where the deck is looked up.
        if (data.contains("fps") != manifest.animation)
            disagree(manifest, manifest.animation ? "is not in the animation form"
                                                  : "is not in the sheet form");
        const auto& deck = manifest.animation ? data.at("spriteDeck") : data.at("1");
        for (const char* key : {"uvRects", "quads", "prims", "sprites"})
            checkCount(manifest, key, int(deck.at(key).size()));
        checkIndices(manifest, deck);
        if (manifest.animation)
            checkFrames(manifest, data, int(deck.at("sprites").size()));
        else
            checkCount(manifest, "frames", 0);
    } catch (const nlohmann::json::exception& error) {
        // A missing key or a wrong type ends here and is rethrown with the data name. Errors from
        // disagree are not JSON exceptions and pass through unchanged.
        disagree(manifest, std::string("malformed data: ") + error.what());
    }
}

} // namespace artexport
