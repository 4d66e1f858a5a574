#pragma once
// The manifest of one exported data file: its images (SVG sources), its
// sprites made of placed pieces, its frames and the counts it declares.
#include <array>
#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace artexport {

// One SVG source. Its size in stage units comes from the SVG's own width and
// height; it is rendered at `resolution` atlas pixels per unit.
struct Image {
    std::string name;
    std::filesystem::path svg;
    double width = 0;
    double height = 0;
    double resolution = 1;
};

// One image placed on the stage: its centre at (x, y) (y down), scaled by
// (sx, sy) (negative mirrors), then turned `rotation` degrees clockwise, and
// last carried by `pose` (x' = a x + c y + e, y' = b x + d y + f, as {a, b,
// c, d, e, f}): the move of a whole tweened pose, identity for a plain piece.
struct Piece {
    std::string image;
    double x = 0;
    double y = 0;
    double sx = 1;
    double sy = 1;
    double rotation = 0;
    std::array<double, 6> pose = {1, 0, 0, 1, 0, 0};
};

struct Sprite {
    std::vector<Piece> pieces;
};

// A declared count: exact, or a lower bound.
struct Count {
    int value = 0;
    bool atLeast = false;
    bool matches(int actual) const { return atLeast ? actual >= value : actual == value; }
    std::string describe() const;
};

struct Manifest {
    std::string dataName; // the data file as users name it, e.g. "resources/buttons.fla"
    std::string texture;  // the atlas file name, e.g. "buttons.fla.png"
    bool animation = false;
    int fps = 0;
    std::map<std::string, Image> images;
    std::vector<Sprite> sprites;
    std::vector<int> frames;                    // sprite numbers from 1, -1 for an empty frame
    std::map<std::string, Count> expected;      // "uvRects", "quads", "prims", "sprites", "frames"
    std::vector<std::filesystem::path> sources; // every file read, for the depfile
};

// Reads a manifest; every error names `dataName`.
Manifest readManifest(const std::filesystem::path& file, const std::string& dataName);

// One piece of a sprite as a manifest writes it ({"image", "x", "y", "scale",
// "sx", "sy", "rot"}); errors name the data file.
Piece readPiece(const nlohmann::json& item, const Manifest& manifest);

// The size an SVG declares on its root element (width and height, in units).
std::pair<double, double> svgSize(const std::filesystem::path& svg);

} // namespace artexport
