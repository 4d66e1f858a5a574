#pragma once
// The tile map reader: turns a map exported by the Tiled map editor (its JSON
// format) into one tile grid per tileset and layer, the objects of its object
// layers and the tiles that carry properties. Rows count from the bottom of the
// map (y up), columns from its left.
#include "common/libs/config.h"

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp> // the map keeps its document and properties
#include <optional>
#include <string>
#include <vector>

namespace nimbo::tiled {

// Flags the editor keeps in the top bits of a global tile id.
inline constexpr std::uint32_t FLIPPED_HORIZONTALLY = 0x80000000u;
inline constexpr std::uint32_t FLIPPED_VERTICALLY = 0x40000000u;
// Diagonal flip and hexagonal turn: removed from the id, not drawn.
inline constexpr std::uint32_t FLIPPED_DIAGONALLY = 0x20000000u;
inline constexpr std::uint32_t ROTATED_HEXAGONAL_120 = 0x10000000u;

// One tileset of the map, in map order.
struct Tileset {
    std::uint32_t firstIndex = 1;
    // The next tileset's first index - 1, or first index + tile count - 1 when
    // that is lower; none for a last tileset that gives no tile count.
    std::optional<std::uint32_t> lastIndex;
    Json source;                                  // the map's tileset table
    std::map<std::uint32_t, Json> tileProperties; // by global id (first index + tile id)

    // Whether the tileset was kept in a separate file ("source") and so has no image here.
    bool external() const;
    // The tileset's name, or its separate file's name.
    std::string name() const;
    bool contains(std::uint32_t id) const;
};

// The cells of one layer that use one tileset. Index [row][col], row 0 the
// bottom row of the map, column 0 the left one; 0 where another tileset or
// nothing is drawn.
struct Grid {
    std::vector<std::vector<std::uint32_t>> data; // global tile id without flags
    std::vector<std::vector<bool>> xFlipData;
    std::vector<std::vector<bool>> yFlipData;
    std::size_t tileset = 0; // index into MapFile::tilesets
};

// One visible tile layer.
struct MapLayer {
    std::string name;
    double opacity = 1;
    Json properties;        // an object of name: value
    std::vector<Grid> data; // one per tileset used, in tileset order
};

// A cell whose tile has properties; x and y are the cell's bottom-left corner in pixels.
struct TileWithProperties {
    std::string map; // the name of the layer the cell is in
    double x = 0;
    double y = 0;
    Json properties;
};

// The reader's results.
struct MapFile {
    Json map;                          // the map table as read
    int width = 0, height = 0;         // in tiles
    int tileWidth = 0, tileHeight = 0; // in pixels
    std::vector<Tileset> tilesets;
    std::vector<MapLayer> layers;          // visible tile layers, in map order
    std::vector<Json> objects;             // of visible object layers, y up from the map's bottom
    std::vector<TileWithProperties> tiles; // cells whose tile has properties

    int pixelWidth() const { return width * tileWidth; }
    int pixelHeight() const { return height * tileHeight; }
};

// Reads a map file. Throws an Error naming the file when it is missing
// ("file not found "), is not valid JSON or misses a required field, and
// "could not find tileset for tileId " and the id for a cell no tileset holds.
MapFile loadFile(const std::string& filename);

// Reads an already parsed map; `filename` is named in errors.
MapFile readMap(const Json& map, const std::string& filename);

// Where the tiles of a tileset lie in its image, in texture units (0 to 1).
struct DeckLayout {
    std::string image; // path: the map file's folder followed by the tileset's image
    int columns = 0;
    int rows = 0;
    double cellWidth = 0, cellHeight = 0; // from one tile's origin to the next
    double offsetX = 0, offsetY = 0;      // of the first tile's origin
    double tileWidth = 0, tileHeight = 0; // the part of a cell drawn
};

// The layout of an embedded tileset's image for the map's tile size; with
// useBleed every tile is taken to have a 1-pixel border around it.
DeckLayout deckLayout(const MapFile& map, const Tileset& tileset, bool useBleed,
                      const std::string& mapFile);

} // namespace nimbo::tiled
