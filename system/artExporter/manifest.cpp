#include "system/artExporter/manifest.h"
#include "system/artExporter/tween.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace artexport {

namespace {

using Json = nlohmann::json;

[[noreturn]] void fail(const std::string& dataName, const std::string& what) {
    throw std::runtime_error(dataName + ": " + what);
}

std::string readText(const std::filesystem::path& file, const std::string& dataName) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(dataName, "cannot open " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A number attribute of an SVG root element, with an optional "px".
std::optional<double> attribute(const std::string& tag, const std::string& name) {
    std::smatch match;
    std::regex pattern("\\s" + name + "\\s*=\\s*[\"']([0-9.]+)(px)?[\"']");
    if (!std::regex_search(tag, match, pattern)) return std::nullopt;
    return std::stod(match[1].str());
}

Count readCount(const Json& value, const std::string& key, const std::string& dataName) {
    if (value.is_number_integer()) return Count{value.get<int>(), false};
    if (value.is_string()) {
        std::smatch match;
        std::string text = value.get<std::string>();
        if (std::regex_match(text, match, std::regex(">=\\s*([0-9]+)")))
            return Count{std::stoi(match[1].str()), true};
    }
    fail(dataName, "declared count \"" + key + "\" must be a number or \">=N\"");
}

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

Piece readPiece(const Json& item, const Manifest& manifest) {
    if (!item.is_object() || !item.contains("image"))
        fail(manifest.dataName, "a piece needs an \"image\"");
    Piece piece;
    piece.image = item.at("image").get<std::string>();
    if (!manifest.images.count(piece.image))
        fail(manifest.dataName, "piece names unknown image \"" + piece.image + "\"");
    double scale = item.value("scale", 1.0);
    piece.x = item.value("x", 0.0);
    piece.y = item.value("y", 0.0);
    piece.sx = item.value("sx", 1.0) * scale;
    piece.sy = item.value("sy", 1.0) * scale;
    piece.rotation = item.value("rot", 0.0);
    return piece;
}

std::string Count::describe() const {
    return (atLeast ? "at least " : "") + std::to_string(value);
}

std::pair<double, double> svgSize(const std::filesystem::path& svg) {
    std::string text = readText(svg, svg.string());
    auto start = text.find("<svg");
    auto end = start == std::string::npos ? start : text.find('>', start);
    if (end == std::string::npos) throw std::runtime_error(svg.string() + ": no <svg> element");
    std::string tag = text.substr(start, end - start);
    auto width = attribute(tag, "width");
    auto height = attribute(tag, "height");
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
        if (manifest.animation) manifest.fps = json.at("fps").get<int>();
        readImages(json.at("images"), file.parent_path(), manifest);
        for (const Json& sprite : json.at("sprites")) {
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
