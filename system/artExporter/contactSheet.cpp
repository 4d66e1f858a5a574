/*
 * Draws every sprite of a data file into a grid of numbered cells, as an SVG that rsvg-convert
 * turns into the final picture. A sprite names a run of prims, and each prim pairs an atlas
 * rectangle with a quad; atlasCorners and quadCorners turn the two into matching corners, and
 * primMatrix finds the map between them. The whole atlas is then drawn through that map, clipped
 * to the one rectangle. Numbers in the data count from 1. atlas.png must already be in the work
 * directory, as both its size and its pixels are taken from there.
 */
#include "system/artExporter/contactSheet.h"

#include "system/artExporter/atlas.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace artexport {

namespace {

using Json = nlohmann::json;

struct StagePoint {
    double x, y;
};

constexpr int COLUMNS = 6;
constexpr double CELL = 230, ART = 200, LABEL = 26, HEADER = 70;

// The image's corners TL, TR, BL on the stage, as the quad places them.
std::vector<StagePoint> quadCorners(const Json& quad) {
    if (quad.contains("v0")) {
        auto at = [&](const char* key) { return StagePoint{quad[key]["x"], quad[key]["y"]}; };
        return {at("v3"), at("v2"), at("v0"), at("v1")};
    }
    // A mirrored image has x0 > x1 or y0 > y1. The corners keep to their names rather than being
    // sorted, so the mirroring carries over into the matrix.
    double x0 = quad["x0"], y0 = quad["y0"], x1 = quad["x1"], y1 = quad["y1"];
    return {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
}

// The image's corners TL, TR, BL in atlas pixels, as the atlas rectangle holds them.
std::vector<StagePoint> atlasCorners(const Json& uv, double width, double height) {
    double x0 = double(uv["x0"]) * width, y0 = double(uv["y0"]) * height;
    double x1 = double(uv["x1"]) * width, y1 = double(uv["y1"]) * height;
    // A turned image lies a quarter turn clockwise: its top left is the rectangle's top right, its
    // top right the bottom right, and its bottom left the top left.
    if (uv.value("r", false)) return {{x1, y0}, {x1, y1}, {x0, y0}};
    return {{x0, y0}, {x1, y0}, {x0, y1}};
}

// The affine map from atlas pixels to the stage that takes the atlas corners
// onto the quad corners, as an SVG matrix().
std::string primMatrix(const std::vector<StagePoint>& a, const std::vector<StagePoint>& q) {
    double ax = a[1].x - a[0].x, ay = a[1].y - a[0].y, bx = a[2].x - a[0].x, by = a[2].y - a[0].y;
    double px = q[1].x - q[0].x, py = q[1].y - q[0].y, qx = q[2].x - q[0].x, qy = q[2].y - q[0].y;
    double det = ax * by - bx * ay;
    // [p q] * inverse([a b])
    double m00 = (px * by - qx * ay) / det, m01 = (qx * ax - px * bx) / det;
    double m10 = (py * by - qy * ay) / det, m11 = (qy * ax - py * bx) / det;
    // The shift puts the first corner in place. Atlas 10..30 by 20..60 onto a quad of -5..5 by
    // -10..10 gives m00 = m11 = 0.5, e = -5 - 5 = -10 and f = -10 - 10 = -20, so atlas x 30 lands
    // at 5.
    double e = q[0].x - m00 * a[0].x - m01 * a[0].y, f = q[0].y - m10 * a[0].x - m11 * a[0].y;
    std::ostringstream text;
    text << "matrix(" << m00 << " " << m10 << " " << m01 << " " << m11 << " " << e << " " << f
         << ")";
    return text.str();
}

// The frame list as lines of text ("frame:sprite"), 24 frames a line.
std::vector<std::string> framesText(const Json& data) {
    std::vector<std::string> lines;
    std::ostringstream text;
    text << data["fps"] << " fps, frames (frame:sprite):";
    int n = 0;
    for (const Json& frame : data["frames"]) {
        // n > 0 keeps the heading on the same line as the first frames. 50 frames make three
        // lines, broken after 24 and 48.
        if (n > 0 && n % 24 == 0) {
            lines.push_back(text.str());
            text.str("");
        }
        text << " " << ++n << ":" << frame["id"];
    }
    lines.push_back(text.str());
    return lines;
}

} // namespace

void writeContactSheet(const std::string& dataName, const Json& data,
                       const std::filesystem::path& workDir, const std::filesystem::path& output) {
    bool animation = data.contains("fps");
    const Json& deck = animation ? data["spriteDeck"] : data["1"];
    std::filesystem::path atlasFile = workDir / "atlas.png";
    int atlasW = 0, atlasH = 0;
    {
        // A PNG holds its width at byte 16 and its height at byte 20, highest byte first: 0, 0, 4,
        // 0 is 1024.
        std::ifstream png(atlasFile, std::ios::binary);
        unsigned char header[24] = {};
        png.read(reinterpret_cast<char*>(header), 24);
        atlasW = header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19];
        atlasH = header[20] << 24 | header[21] << 16 | header[22] << 8 | header[23];
    }
    const Json& sprites = deck["sprites"];
    int rows = (int(sprites.size()) + COLUMNS - 1) / COLUMNS;
    std::vector<std::string> frameLines;
    if (animation) frameLines = framesText(data);
    // HEADER covers the first frame line and each further one adds 14, so three lines give 98. A
    // sheet has none, and max keeps that from going below HEADER.
    double header = HEADER + 14.0 * std::max<int>(0, int(frameLines.size()) - 1);
    double width = COLUMNS * CELL, height = header + rows * CELL;
    std::ostringstream svg;
    svg << "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'"
        << " width='" << width << "' height='" << height << "'>\n<defs>\n"
        << "<pattern id='check' width='20' height='20' patternUnits='userSpaceOnUse'>"
        << "<rect width='20' height='20' fill='#c8ccd4'/><rect width='10' height='10' "
           "fill='#aab0bb'/><rect x='10' y='10' width='10' height='10' fill='#aab0bb'/>"
        << "</pattern>\n<image id='atlas' xlink:href='atlas.png' width='" << atlasW << "' height='"
        << atlasH << "'/>\n";
    // The ids uv1, uv2 and so on match the numbers prims use, so a prim can name its clip
    // directly.
    int uvNumber = 0;
    for (const Json& uv : deck["uvRects"]) {
        double x0 = double(uv["x0"]) * atlasW, y0 = double(uv["y0"]) * atlasH;
        double x1 = double(uv["x1"]) * atlasW, y1 = double(uv["y1"]) * atlasH;
        svg << "<clipPath id='uv" << ++uvNumber << "'><rect x='" << x0 << "' y='" << y0
            << "' width='" << x1 - x0 << "' height='" << y1 - y0 << "'/></clipPath>\n";
    }
    svg << "</defs>\n<rect width='100%' height='100%' fill='#ffffff'/>\n"
        << "<text x='10' y='26' font-family='DejaVu Sans' font-size='20' font-weight='bold'>"
        << dataName << " (" << (animation ? "animation" : "sheet") << ", texture "
        << std::string(data["texture"]) << ", " << atlasW << "x" << atlasH << ")</text>\n";
    for (size_t i = 0; i < frameLines.size(); ++i)
        svg << "<text x='10' y='" << 52 + 14 * i << "' font-family='DejaVu Sans' font-size='11'>"
            << frameLines[i] << "</text>\n";
    for (size_t s = 0; s < sprites.size(); ++s) {
        double cellX = (s % COLUMNS) * CELL, cellY = header + (s / COLUMNS) * CELL;
        int base = sprites[s]["base"], size = sprites[s]["size"];
        double minX = std::numeric_limits<double>::max(), minY = minX, maxX = -minX, maxY = -minX;
        for (int p = base; p < base + size; ++p) {
            auto q = quadCorners(deck["quads"][int(deck["prims"][p - 1]["q"]) - 1]);
            q.push_back({q[1].x + q[2].x - q[0].x, q[1].y + q[2].y - q[0].y});
            for (StagePoint v : q) {
                minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
                minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
            }
        }
        // Only ever shrinks: art 400 wide gets 0.5, art 50 wide and high stays at 1. The inner max
        // keeps a flat sprite from dividing by zero.
        double scale =
            std::min({1.0, ART / std::max(1.0, maxX - minX), ART / std::max(1.0, maxY - minY)});
        // Centres the art's box in the cell, not the sprite's origin. With minX -100, width 400
        // and scale 0.5 in the first column, ox is 15 + 50 = 65 and the left edge lands at 15.
        double ox = cellX + (CELL - (maxX - minX) * scale) / 2 - minX * scale;
        double oy = cellY + LABEL + (CELL - LABEL - (maxY - minY) * scale) / 2 - minY * scale;
        // Everything of a sprite stays in its cell: an origin far from the art
        // (stage-laid sprites) is not drawn into a neighbour's cell.
        svg << "<clipPath id='cell" << s + 1 << "'><rect x='" << cellX + 3 << "' y='" << cellY + 3
            << "' width='" << CELL - 6 << "' height='" << CELL - 6 << "'/></clipPath>\n"
            << "<rect x='" << cellX + 3 << "' y='" << cellY + 3 << "' width='" << CELL - 6
            << "' height='" << CELL - 6 << "' fill='url(#check)'/>\n"
            << "<g clip-path='url(#cell" << s + 1 << ")'><g transform='translate(" << ox << " "
            << oy << ") scale(" << scale << ")'>\n";
        // Later prims are drawn over earlier ones. The clip sits inside the transform, so it is
        // measured in atlas pixels.
        for (int p = base; p < base + size; ++p) {
            const Json& prim = deck["prims"][p - 1];
            int uv = prim["uv"], q = prim["q"];
            svg << "<g transform='"
                << primMatrix(atlasCorners(deck["uvRects"][uv - 1], atlasW, atlasH),
                              quadCorners(deck["quads"][q - 1]))
                << "'><use xlink:href='#atlas' clip-path='url(#uv" << uv << ")'/></g>\n";
        }
        // Widths and dashes are divided by the scale so that they come out equally thick in all
        // cells.
        svg << "<rect x='" << minX << "' y='" << minY << "' width='" << maxX - minX << "' height='"
            << maxY - minY << "' fill='none' stroke='#e00040' stroke-opacity='0.6' stroke-width='"
            << 1.5 / scale << "' stroke-dasharray='" << 6 / scale
            << "'/>\n"
            // The sprite's origin, where a prop's location puts it.
            << "<path d='M " << -8 / scale << " 0 H " << 8 / scale << " M 0 " << -8 / scale << " V "
            << 8 / scale << "' stroke='#0060e0' stroke-width='" << 1.5 / scale << "'/>\n</g></g>\n"
            << "<text x='" << cellX + 10 << "' y='" << cellY + 24
            << "' font-family='DejaVu Sans' font-size='18' font-weight='bold' fill='#202020'>"
            << s + 1 << "</text><text x='" << cellX + CELL - 10 << "' y='" << cellY + 24
            << "' text-anchor='end' font-family='DejaVu Sans' font-size='11' fill='#404040'>"
            << int(maxX - minX) << "x" << int(maxY - minY) << " ×" << scale << "</text>\n";
    }
    svg << "</svg>\n";
    std::filesystem::path svgFile = workDir / "contact.svg";
    // The temporary stream closes at the end of the statement, so the file is complete before
    // rsvg-convert opens it. It lies beside atlas.png because the SVG refers to that by bare name.
    std::ofstream(svgFile) << svg.str();
    runProgram({"rsvg-convert", "--output", output.string(), svgFile.string()}, dataName);
}

} // namespace artexport
