// The tile map reader: grids per tileset with row 1 at the bottom, flip flags,
// skipped invisible layers, objects turned to y up, and its errors.
#include "common/libs/safe.h"
#include "common/libs/tiled.h"
#include "tests/pixelSupport.h"
#include "tests/testSupport.h"

#include <fstream>

#include <gtest/gtest.h>

namespace tiledReaderTest {

using namespace nimbo;
using testing_support::errorOf;

// Checks the tile map reader against one small fixture map, either loaded from disk through
// loadFile or parsed to JSON, altered and handed to readMap, so that a test can break a chosen
// field. What comes back is compared as the reader leaves it: a grid per tileset in each layer,
// cells and objects in pixels, and error texts. The last test feeds a loaded map on to deckLayout,
// which turns pixel sizes into fractions of the tileset image.
const std::string kFixture = std::string(NIMBO_SOURCE_DIR) + "/tests/fixtures/tiled/map.json";

Json fixtureMap() {
    return safe::dofile(kFixture);
}

TEST(TiledReader, SplitsLayersIntoGridsPerTilesetWithTheBottomRowFirst) {
    tiled::MapFile map = tiled::loadFile(kFixture);
    EXPECT_EQ(map.pixelWidth(), 64);
    EXPECT_EQ(map.pixelHeight(), 48);
    ASSERT_EQ(map.tilesets.size(), 2u);
    EXPECT_EQ(map.tilesets[0].lastIndex, 2u);
    EXPECT_EQ(map.tilesets[1].lastIndex, 3u); // bounded by its tile count

    // The invisible layer (every cell an unknown id) is skipped.
    ASSERT_EQ(map.layers.size(), 2u);
    const tiled::MapLayer& ground = map.layers[0];
    EXPECT_EQ(ground.name, "ground");
    EXPECT_EQ(ground.properties, Json({{"depth", 2}}));
    ASSERT_EQ(ground.data.size(), 2u);

    // A cell is filled in the grid of the tileset that owns its id and stays 0 in the other. The
    // second cell of the top row, data[2], reads 3 in marks and 0 here.
    const tiled::Grid& tiles = ground.data[0];
    EXPECT_EQ(tiles.tileset, 0u);
    using Row = std::vector<std::uint32_t>;
    EXPECT_EQ(tiles.data[0], (Row{1, 1, 2, 0})); // the map's last line
    EXPECT_EQ(tiles.data[1], (Row{0, 0, 2, 0}));
    EXPECT_EQ(tiles.data[2], (Row{0, 0, 0, 0}));
    EXPECT_EQ(tiles.xFlipData[0], (std::vector<bool>{false, true, false, false}));
    EXPECT_FALSE(tiles.yFlipData[0][1]);

    const tiled::Grid& marks = ground.data[1];
    EXPECT_EQ(marks.tileset, 1u);
    // The id stays the map-wide one: the second tileset's tile reads 3, not an index counted from
    // that tileset's start.
    EXPECT_EQ(marks.data[2], (Row{0, 3, 0, 0}));
    EXPECT_EQ(marks.data[1], (Row{0, 0, 0, 3}));
    EXPECT_TRUE(marks.yFlipData[1][3]);
    EXPECT_FALSE(marks.xFlipData[1][3]);

    EXPECT_EQ(map.layers[1].name, "mist");
    EXPECT_DOUBLE_EQ(map.layers[1].opacity, 0.5);

    // Tile 2 carries a property; its cells in pixels from the bottom-left.
    ASSERT_EQ(map.tiles.size(), 2u);
    EXPECT_EQ(map.tiles[0].map, "ground");
    // Column 2 of 16-pixel tiles gives x 32. Cells come in the file's order, top line first, so
    // row 1 (y 16) precedes row 0 (y 0).
    EXPECT_EQ(map.tiles[0].x, 32);
    EXPECT_EQ(map.tiles[0].y, 16);
    EXPECT_EQ(map.tiles[1].y, 0);
    EXPECT_EQ(map.tiles[1].properties, Json({{"solid", true}}));
}

TEST(TiledReader, TurnsObjectsToAYUpOriginAtTheMapsBottom) {
    tiled::MapFile map = tiled::loadFile(kFixture);
    ASSERT_EQ(map.objects.size(), 2u);
    EXPECT_EQ(map.objects[0]["name"], "start");
    EXPECT_EQ(map.objects[0]["x"], 8);
    // The result is the object's lower edge measured upwards: 48 - 4 - 6 = 38 here, and 48 - 32 -
    // 0 = 16 for the second object.
    EXPECT_EQ(map.objects[0]["y"], 48 - 4 - 6);
    EXPECT_EQ(map.objects[1]["y"], 48 - 32 - 0);
}

TEST(TiledReader, DropsEveryFlagBitFromTileIds) {
    Json raw = fixtureMap();
    // The file's first cell is the top-left one, so it ends up in data[2][0]. The three flags
    // share one number with id 1, and all of them must be gone from the stored id.
    raw["layers"][0]["data"][0] =
        1u | tiled::FLIPPED_DIAGONALLY | tiled::FLIPPED_HORIZONTALLY | tiled::FLIPPED_VERTICALLY;
    tiled::MapFile map = tiled::readMap(raw, "m.json");
    const tiled::Grid& tiles = map.layers[0].data[0];
    EXPECT_EQ(tiles.data[2][0], 1u);
    EXPECT_TRUE(tiles.xFlipData[2][0]);
    EXPECT_TRUE(tiles.yFlipData[2][0]);
}

TEST(TiledReader, ReportsBrokenMapsNamingTheFile) {
    // The expected texts count from 1: layers[2] with objects[1] is reported as layer 3, object 2.
    // The layer's name follows in brackets, except where the name itself is the broken field.
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        std::string error;
    };
    const Case cases[] = {
        {"id past the last tile", [](Json& m) { m["layers"][0]["data"][0] = 7; },
         "m.json: could not find tileset for tileId 7"},
        {"flipped id below the first tileset",
         [](Json& m) {
             // Raising the first id to 2 leaves id 1 without an owner. The message says 1 although
             // the cell carries a flag, so the flag comes off before the lookup.
             m["tilesets"][0]["firstgid"] = 2;
             m["layers"][0]["data"][0] = 1u | tiled::FLIPPED_HORIZONTALLY;
         },
         "m.json: could not find tileset for tileId 1"},
        {"no tile width", [](Json& m) { m.erase("tilewidth"); }, "m.json: missing \"tilewidth\""},
        {"no layers", [](Json& m) { m.erase("layers"); }, "m.json: missing \"layers\""},
        {"short data", [](Json& m) { m["layers"][0]["data"].erase(0); },
         "m.json: layer 1 (\"ground\"): \"data\" holds 11 cells, not 12"},
        {"object without height", [](Json& m) { m["layers"][2]["objects"][1].erase("height"); },
         "m.json: layer 3 (\"spawns\"), object 2: missing \"height\""},
        {"tileset without image", [](Json& m) { m["tilesets"][1].erase("image"); },
         "m.json: tileset 2: missing \"image\""},
        {"base64 data", [](Json& m) { m["layers"][0]["encoding"] = "base64"; },
         "m.json: layer 1 (\"ground\"): layer data must be saved in the CSV format, not base64"},
        // Fields of the wrong type are named with the file, like missing ones.
        {"visible not a flag", [](Json& m) { m["layers"][0]["visible"] = "yes"; },
         "m.json: layer 1 (\"ground\"): \"visible\" is not true or false"},
        {"layer name not text", [](Json& m) { m["layers"][0]["name"] = 5; },
         "m.json: layer 1: \"name\" is not text"},
        {"margin not a number", [](Json& m) { m["tilesets"][0]["margin"] = "2"; },
         "m.json: tileset 1: \"margin\" is not a whole number"},
        {"encoding not text", [](Json& m) { m["layers"][0]["encoding"] = 1; },
         "m.json: layer 1 (\"ground\"): \"encoding\" is not text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json raw = fixtureMap();
        c.change(raw);
        EXPECT_EQ(errorOf([&] { tiled::readMap(raw, "m.json"); }), c.error);
    }
}

TEST(TiledReader, ReportsMissingAndInvalidFiles) {
    auto dir = testing_support::freshDir("tiledReader");
    std::string broken = (dir / "broken.json").string();
    std::ofstream(broken) << "{ \"width\": 4, ";
    EXPECT_EQ(errorOf([&] { tiled::loadFile((dir / "none.json").string()); }),
              "file not found \"" + (dir / "none.json").string() + "\"");
    std::string error = errorOf([&] { tiled::loadFile(broken); });
    // rfind at position 0 is a prefix test: the path and "parse error" are fixed, the parser's
    // details after them are left open.
    EXPECT_EQ(error.rfind(broken + ": parse error", 0), 0u) << error;
}

TEST(TiledReader, KeepsATilesetOfASeparateFileWithoutAnImage) {
    Json raw = fixtureMap();
    // Replaces the whole entry, so image and tile count are gone. The source makes that
    // acceptable, while an embedded tileset without an image is an error in the cases above.
    raw["tilesets"][1] = {{"firstgid", 3}, {"source", "marks.tsx"}};
    tiled::MapFile map = tiled::readMap(raw, "m.json");
    EXPECT_TRUE(map.tilesets[1].external());
    EXPECT_EQ(map.tilesets[1].name(), "marks.tsx");
    EXPECT_FALSE(map.tilesets[1].lastIndex); // unbounded: no tile count known
}

TEST(TiledReader, LaysOutTheDeckWithBleedMarginAndSpacing) {
    tiled::MapFile map = tiled::loadFile(kFixture);
    tiled::DeckLayout plain = tiled::deckLayout(map, map.tilesets[0], false, kFixture);
    EXPECT_EQ(plain.image, std::string(NIMBO_SOURCE_DIR) + "/tests/fixtures/tiled/ground.png");
    EXPECT_EQ(plain.columns, 2);
    EXPECT_EQ(plain.rows, 1);
    EXPECT_DOUBLE_EQ(plain.cellWidth, 0.5);
    EXPECT_DOUBLE_EQ(plain.offsetX, 0);
    EXPECT_DOUBLE_EQ(plain.tileWidth, 0.5);

    // Bleed adds a pixel on either side: the cell grows from 16 to 18 and the tile starts 1 pixel
    // in, while the tile itself keeps its 16 pixels.
    tiled::DeckLayout bled = tiled::deckLayout(map, map.tilesets[0], true, kFixture);
    EXPECT_DOUBLE_EQ(bled.cellWidth, 18.0 / 32);
    EXPECT_DOUBLE_EQ(bled.cellHeight, 18.0 / 16);
    EXPECT_DOUBLE_EQ(bled.offsetX, 1.0 / 32);
    EXPECT_DOUBLE_EQ(bled.tileHeight, 1.0);

    // deckLayout reads these at the call, so editing the loaded map is enough. Spacing widens the
    // cell (16 + 3 = 19) and the margin shifts the first tile by 2 pixels.
    map.tilesets[0].source["margin"] = 2;
    map.tilesets[0].source["spacing"] = 3;
    tiled::DeckLayout spaced = tiled::deckLayout(map, map.tilesets[0], false, kFixture);
    EXPECT_DOUBLE_EQ(spaced.cellWidth, 19.0 / 32);
    EXPECT_DOUBLE_EQ(spaced.offsetY, 2.0 / 16);
}

} // namespace tiledReaderTest
