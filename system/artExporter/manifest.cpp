/*
 * Parses a JSON manifest into the Manifest structure and throws at the first value it cannot
 * accept. readManifest drives the work in a fixed order: header fields, images, sprites, then
 * frames and declared counts, because readPiece looks image names up in the map that readImages
 * fills. An SVG is opened here only to learn its declared size. A sprite written as an array of
 * pieces is read here, while one written as an object goes to expandRun, which calls back into
 * readPiece. Errors of the JSON library are rethrown as std::runtime_error starting with the data
 * name.
 */
#include "system/artExporter/manifest.h"
#include "system/artExporter/tween.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace artexport {

namespace {

using Json = nlohmann::json;

// Being noreturn lets readCount end in this call without a return value.
[[noreturn]] void fail(const std::string& dataName, const std::string& what) {
    throw std::runtime_error(dataName + ": " + what);
}

// The name only prefixes the error: readManifest passes the data file's name, svgSize the SVG's
// own path.
std::string readText(const std::filesystem::path& file, const std::string& dataName) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(dataName, "cannot open " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The digits of an at-least count, ">=N" with spaces allowed after the sign.
std::optional<std::string_view> atLeast(std::string_view text) {
    if (text.size() >= 64 || text.substr(0, 2) != ">=") return std::nullopt;
    text.remove_prefix(2);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // The result is a view into the caller's characters, so the string passed in must outlive it.
    // ">= 12" yields "12".
    return text;
}

// A number attribute of an SVG root element, with an optional "px". Scanned
// by hand: a regular expression recurses once a character and overflows the
// stack on a long attribute.
std::optional<double> attribute(const std::string& tag, const std::string& name,
                                const std::string& svg) {
    for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        // Requiring white space in front keeps a search for "width" from stopping inside
        // "stroke-width"; the loop then moves on to the next occurrence.
        if (at == 0 || !isSpace(tag[at - 1])) continue;
        std::size_t i = at + name.size();
        while (i < tag.size() && isSpace(tag[i]))
            ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && isSpace(tag[i]))
            ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        const char quote = tag[i++];
        const std::size_t close = tag.find(quote, i);
        if (close == std::string::npos) continue;
        std::string text = tag.substr(i, close - i);
        if (text.size() > 2 && text.compare(text.size() - 2, 2, "px") == 0)
            text.resize(text.size() - 2);
        double value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The character test comes on top of from_chars because that also accepts forms such as
        // "1e3", "-5" and "inf". The end test catches leftovers: "1.2.3" parses as 1.2 and stops
        // at the second dot, so it is refused. "24px" has already become "24" and passes.
        if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos ||
            ec != std::errc() || end != text.data() + text.size())
            throw std::runtime_error(svg + ": the <svg> element's " + name +
                                     " is not a number: \"" + text.substr(0, 40) +
                                     (text.size() > 40 ? "...\"" : "\""));
        return value;
    }
    // An absent attribute is not an error at this point; svgSize decides that both are needed.
    return std::nullopt;
}

Count readCount(const Json& value, const std::string& key, const std::string& dataName) {
    const std::string what = "declared count \"" + key + "\"";
    auto tooLarge = [&] { fail(dataName, what + " is above 2147483647"); };
    if (value.is_number_integer()) {
        // Unsigned values are compared as unsigned: one above the signed 64-bit range would turn
        // negative in get<std::int64_t>() and slip past the upper limit.
        if (value.is_number_unsigned() ? value.get<std::uint64_t>() > 2147483647u
                                       : value.get<std::int64_t>() > 2147483647)
            tooLarge();
        if (value.get<std::int64_t>() >= -2147483647) return Count{value.get<int>(), false};
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (std::optional<std::string_view> digits = atLeast(text)) {
            int count = 0;
            auto [end, ec] =
                std::from_chars(digits->data(), digits->data() + digits->size(), count);
            // The text is known to be one or more digits, so the only error from_chars can still
            // report is a value too large for int.
            if (ec != std::errc()) tooLarge();
            return Count{count, true};
        }
    }
    // Reached by fractions such as 2.5, by strings not of the ">=N" form and by other JSON types.
    fail(dataName, what + " must be a number or \">=N\"");
}

// Fills manifest.images and adds each SVG to manifest.sources. An image is either a plain path
// string, which keeps resolution 1, or an object with "svg" and an optional "resolution". Paths
// are taken relative to the manifest's own folder.
void readImages(const Json& images, const std::filesystem::path& folder, Manifest& manifest) {
    for (const auto& [name, value] : images.items()) {
        Image image;
        image.name = name;
        const Json& svg = value.is_object() ? value.at("svg") : value;
        image.svg = std::filesystem::weakly_canonical(folder / svg.get<std::string>());
        if (value.is_object()) image.resolution = value.value("resolution", 1.0);
        auto [width, height] = svgSize(image.svg);
        image.width = width;
        image.height = height;
        manifest.sources.push_back(image.svg);
        manifest.images[name] = image;
    }
}

} // namespace

// Shared by plain sprites and by the key poses of tweened runs, so it stays outside the unnamed
// namespace. manifest.images must be filled before the first call. The piece's pose is left at
// identity; addTrack sets it for tweened pieces.
Piece readPiece(const Json& item, const Manifest& manifest) {
    if (!item.is_object() || !item.contains("image"))
        fail(manifest.dataName, "a piece needs an \"image\"");
    Piece piece;
    piece.image = item.at("image").get<std::string>();
    if (!manifest.images.count(piece.image))
        fail(manifest.dataName, "piece names unknown image \"" + piece.image + "\"");
    // The common scale multiplies both axes, so "scale": 2 with "sx": -1 gives sx = -2 and sy = 2,
    // a mirrored piece at double size.
    double scale = item.value("scale", 1.0);
    piece.x = item.value("x", 0.0);
    piece.y = item.value("y", 0.0);
    piece.sx = item.value("sx", 1.0) * scale;
    piece.sy = item.value("sy", 1.0) * scale;
    piece.rotation = item.value("rot", 0.0);
    return piece;
}

// Inside this member atLeast is the struct's flag, which hides the parsing helper of the same
// name.
std::string Count::describe() const {
    return (atLeast ? "at least " : "") + std::to_string(value);
}

std::pair<double, double> svgSize(const std::filesystem::path& svg) {
    std::string text = readText(svg, svg.string());
    auto start = text.find("<svg");
    // When "<svg" is missing, npos is carried over into end, so one test covers both a missing
    // start and a missing ">".
    auto end = start == std::string::npos ? start : text.find('>', start);
    if (end == std::string::npos) throw std::runtime_error(svg.string() + ": no <svg> element");
    std::string tag = text.substr(start, end - start);
    auto width = attribute(tag, "width", svg.string());
    auto height = attribute(tag, "height", svg.string());
    // Zero is refused as well as a missing value, so callers can rely on both sides being above 0.
    if (!width || !height || *width <= 0 || *height <= 0)
        throw std::runtime_error(svg.string() + ": the <svg> element needs width and height");
    return {*width, *height};
}

Manifest readManifest(const std::filesystem::path& file, const std::string& dataName) {
    Manifest manifest;
    manifest.dataName = dataName;
    manifest.sources.push_back(std::filesystem::weakly_canonical(file));
    Json json;
    try {
        json = Json::parse(readText(file, dataName), nullptr, true, true);
    } catch (const Json::parse_error& error) {
        fail(dataName, "manifest " + file.string() + ": " + error.what());
    }
    try {
        manifest.texture = json.at("texture").get<std::string>();
        std::string form = json.at("form").get<std::string>();
        if (form != "sheet" && form != "animation")
            fail(dataName, "form must be \"sheet\" or \"animation\"");
        manifest.animation = form == "animation";
        if (manifest.animation) {
            // The game refuses an animation of 0 frames a second.
            const Json& fps = json.at("fps");
            if (!fps.is_number_integer() || fps.get<std::int64_t>() < 1 ||
                fps.get<std::int64_t>() > 1000)
                fail(dataName, "manifest " + file.string() +
                                   ": \"fps\" must be a whole number from 1 to 1000");
            manifest.fps = fps.get<int>();
        }
        try {
            readImages(json.at("images"), file.parent_path(), manifest);
        } catch (const std::runtime_error& error) {
            // Adds the manifest's path to errors such as those of svgSize, which name only the
            // SVG. JSON exceptions are not runtime_errors, so they pass this handler and reach the
            // outer one.
            fail(dataName, "manifest " + file.string() + ": " + error.what());
        }
        for (const Json& sprite : json.at("sprites")) {
            // An object is a run of key poses that expands to several sprites. They are appended
            // in place, so every sprite listed after it gets a number higher by the run's count,
            // which matters to the numbers in "frames".
            if (sprite.is_object()) {
                for (Sprite& tweened : expandRun(sprite, manifest))
                    manifest.sprites.push_back(std::move(tweened));
                continue;
            }
            Sprite entry;
            for (const Json& piece : sprite)
                entry.pieces.push_back(readPiece(piece, manifest));
            if (entry.pieces.empty()) fail(dataName, "a sprite needs at least one piece");
            manifest.sprites.push_back(std::move(entry));
        }
        if (manifest.animation)
            manifest.frames = readFrames(json.at("frames"), manifest);
        else if (json.contains("frames"))
            fail(dataName, "a sheet has no frames");
        for (const auto& [key, value] : json.at("declares").items())
            manifest.expected[key] = readCount(value, key, dataName);
    } catch (const Json::exception& error) {
        fail(dataName, std::string("manifest ") + file.string() + ": " + error.what());
    }
    return manifest;
}

} // namespace artexport
