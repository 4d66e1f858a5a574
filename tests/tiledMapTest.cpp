// A tile map of the fixture (two tilesets, a flipped tile, an invisible layer,
// an object layer, a half-transparent layer) loaded and drawn headless.
#include "common/objects/tiledMap.h"
#include "common/platform/environment.h"
#include "engine/display.h"
#include "engine/renderTable.h"
#include "tests/displayObjectsFixture.h"
#include "tests/pixelSupport.h"
#include "tests/testSupport.h"

#include <SDL.h>
#include <fstream>
#include <nlohmann/json.hpp>

namespace tiledMapTest {

using namespace nimbo;
using testing_support::errorOf;
using testing_support::pixelAt;

const std::string kFixtureDir = std::string(NIMBO_SOURCE_DIR) + "/tests/fixtures/tiled/";

class TiledMapTest : public testing_support::DisplayObjectsTest {
  protected:
    void SetUp() override {
        DisplayObjectsTest::SetUp();
        viewport = std::make_shared<engine::Viewport>(); // 960 x 640 pixels and units
        // Textures come through the texture module when it has taken over loading.
        for (const char* module : {"common.objects.texture", "common.objects.tiledMap"})
            safe::require(module);
        context = contextMgr.newContext();
        map = newTiledMap(context);
    }
    void TearDown() override {
        engine::RenderTable::instance().clear();
        viewport.reset();
        DisplayObjectsTest::TearDown();
    }
    // The fixture map changed by `change`, written beside copies of its images
    // (or without them).
    std::string writeMap(const std::string& name, const std::function<void(Json&)>& change,
                         bool withImages = true) {
        auto dir = testing_support::freshDir("tiledMap-" + name);
        Json raw = safe::dofile(kFixtureDir + "map.json");
        change(raw);
        std::ofstream(dir / "map.json") << raw.dump();
        if (withImages)
            for (const char* image : {"ground.png", "marks.png"})
                std::filesystem::copy_file(kFixtureDir + image, dir / image);
        return (dir / "map.json").string();
    }
    std::shared_ptr<TiledMap> map;
};

TEST_F(TiledMapTest, DrawsTheMapsTilesFlippedWhereTheMapSays) {
    EXPECT_FALSE(map->getMapWidth());
    EXPECT_FALSE(map->getCameraFitterBounds());
    map->load(kFixtureDir + "map.json");
    EXPECT_EQ(map->getClassName(), "tiled map");
    EXPECT_EQ(map->getMapWidth(), 64);
    EXPECT_EQ(map->getMapHeight(), 48);
    engine::Rect bounds = *map->getCameraFitterBounds();
    EXPECT_EQ(bounds.xMin, -32);
    EXPECT_EQ(bounds.yMin, -320);
    EXPECT_EQ(bounds.xMax, 32);
    EXPECT_EQ(bounds.yMax, -272);

    auto props = map->getProps(false);
    ASSERT_EQ(props.size(), 3u); // ground: two tilesets; mist: one
    auto layer = newLayer(context);
    for (auto& prop : props)
        prop->setLayer(layer);
    EXPECT_EQ(props[2]->getColor().a, 0.5f); // the mist layer's opacity

    engine::Display display;
    display.open("tiles", 960, 640, true);
    engine::RenderTable::instance().setLayers({layer->engineLayerPtr()});
    display.clear();
    engine::RenderTable::instance().draw(display.renderer());
    SDL_Renderer* r = display.renderer();
    // The map's bottom-left corner is window (448, 640); cells are 16 pixels,
    // row 1 at the bottom. Samples at the middle of each half of a cell.
    auto cell = [&](int col, int row, int dx, int dy) {
        return pixelAt(r, 448 + 16 * col + dx, 640 - 16 * (row + 1) + dy);
    };
    EXPECT_EQ(cell(0, 0, 4, 8), 0xFF0000u);  // tile 1: red left half
    EXPECT_EQ(cell(0, 0, 12, 8), 0x00FF00u); // green right half
    EXPECT_EQ(cell(1, 0, 4, 8), 0x00FF00u);  // tile 1 flipped across: green left half
    EXPECT_EQ(cell(1, 0, 12, 8), 0xFF0000u);
    EXPECT_EQ(cell(2, 1, 8, 8), 0x0000FFu);  // tile 2
    EXPECT_EQ(cell(1, 2, 8, 4), 0xFFFF00u);  // tile 3 (second tileset): yellow top half
    EXPECT_EQ(cell(1, 2, 8, 12), 0xFFFFFFu); // white bottom half
    EXPECT_EQ(cell(3, 1, 8, 4), 0xFFFFFFu);  // tile 3 flipped upside down
    EXPECT_EQ(cell(3, 1, 8, 12), 0xFFFF00u);
    std::uint32_t mist = cell(3, 0, 8, 4); // half-transparent yellow over black
    EXPECT_NEAR(int(mist >> 16), 128, 2);
    EXPECT_NEAR(int((mist >> 8) & 0xFF), 128, 2);
    EXPECT_EQ(mist & 0xFF, 0u);
    EXPECT_EQ(cell(0, 2, 8, 8), 0x000000u); // empty; the invisible layer is not drawn
    display.close();
}

TEST_F(TiledMapTest, ObjectsAreGivenInWorldUnits) {
    map->load(kFixtureDir + "map.json");
    for (int call = 0; call < 2; ++call) { // asking again gives the same places
        std::vector<Json> objects = map->getMapObjects();
        ASSERT_EQ(objects.size(), 2u);
        EXPECT_EQ(objects[0]["name"], "start");
        EXPECT_EQ(objects[0]["x"], 8 - 32);
        EXPECT_EQ(objects[0]["y"], (48 - 4 - 6) - 320);
        EXPECT_EQ(objects[1]["x"], 40 - 32);
        EXPECT_EQ(objects[1]["y"], (48 - 32 - 0) - 320);
    }
    EXPECT_EQ(map->getTilesWithProperties().size(), 2u);
    EXPECT_EQ(map->getMapLayers().size(), 2u);
    EXPECT_EQ((*map->getMapData())["tilewidth"], 16);
}

TEST_F(TiledMapTest, ReportsBadMapsAndImages) {
    std::string outside = writeMap("outside", [](Json& m) { m["layers"][0]["data"][5] = 7; });
    EXPECT_EQ(errorOf([&] { map->load(outside); }),
              outside + ": could not find tileset for tileId 7");

    std::string noImages = writeMap(
        "noImages", [](Json&) {}, false);
    map->load(noImages);
    std::string image = std::filesystem::path(noImages).parent_path() / "ground.png";
    EXPECT_EQ(errorOf([&] { map->getProps(false); }), "file not found \"" + image + "\"");

    EXPECT_EQ(errorOf([&] { map->load(kFixtureDir + "none.json"); }),
              "file not found \"" + kFixtureDir + "none.json\"");
}

TEST_F(TiledMapTest, AFailedLoadKeepsTheMapLoadedBefore) {
    map->load(kFixtureDir + "map.json");
    std::string broken = writeMap(
        "broken", [](Json& m) { m["layers"][0]["data"][5] = 7; }, false);
    EXPECT_NE(errorOf([&] { map->load(broken); }), "(no error)");
    EXPECT_EQ(map->getMapWidth(), 64);
    EXPECT_EQ(map->getProps(false).size(), 3u) << "its images still found beside it";
}

TEST_F(TiledMapTest, SkipsIgnoredImagesAndWarnsOfSeparateTilesets) {
    map->load(kFixtureDir + "map.json");
    map->addIgnoredTextures({"marks.png"});
    EXPECT_EQ(map->getProps(true).size(), 1u); // the ground layer's first tileset only

    std::string separate = writeMap("separate", [](Json& m) {
        m["tilesets"][1] = {{"firstgid", 3}, {"source", "marks.tsx"}};
    });
    auto other = newTiledMap(context);
    other->load(separate);
    testing_support::LogCapture log;
    EXPECT_EQ(other->getProps(false).size(), 1u);
    EXPECT_TRUE(log.contains("WARNING: tileset \"marks.tsx\"")) << log.text();
}

} // namespace tiledMapTest
