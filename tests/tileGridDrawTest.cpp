// The tile grid deck drawn headless: tiles land on their cells, mirrored ones mirrored.
#include "engine/display.h"
#include "engine/layer.h"
#include "engine/renderTable.h"
#include "engine/texture.h"
#include "engine/tileGridDeck.h"
#include "tests/pixelSupport.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace tileGridDrawTest {

using testing_support::pixelAt;

TEST(TileGridDeck, DrawsCellsWithMirroredTilesMirrored) {
    engine::Display display;
    display.open("tiles", 960, 640, true);
    auto texture =
        engine::Texture::load(std::string(NIMBO_SOURCE_DIR) + "/tests/fixtures/tiled/ground.png");
    // Two 16-pixel tiles side by side; each cell is 64 units.
    engine::TileLayout layout{2, 1, 0.5, 1, 0, 0, 0.5, 1};
    auto grid = std::make_shared<engine::TileGrid>();
    grid->setSize(3, 1, 64, 64);
    grid->setTile(0, 0, 1);
    grid->setTile(1, 0, 1);
    grid->setFlags(1, 0, true, false);
    grid->setTile(2, 0, 2);
    auto deck = std::make_shared<engine::TileGridDeck>(texture, layout);
    deck->setGrid(grid);
    EXPECT_EQ(deck->bounds(1)->xMax, 192);

    auto viewport = std::make_shared<engine::Viewport>();
    auto layer = std::make_shared<engine::Layer>();
    layer->setViewport(viewport);
    auto prop = std::make_shared<engine::Prop>();
    prop->setDeck(deck);
    layer->insertProp(prop);
    engine::RenderTable::instance().setLayers({layer});
    display.clear();
    engine::RenderTable::instance().draw(display.renderer());
    engine::RenderTable::instance().clear();

    SDL_Renderer* r = display.renderer();
    // The cells' bottom edge is the window's middle (y up); sample their middle row.
    EXPECT_EQ(pixelAt(r, 480 + 16, 288), 0xFF0000u); // tile 1: red left half
    EXPECT_EQ(pixelAt(r, 480 + 48, 288), 0x00FF00u); // green right half
    EXPECT_EQ(pixelAt(r, 544 + 16, 288), 0x00FF00u); // mirrored: green on the left
    EXPECT_EQ(pixelAt(r, 544 + 48, 288), 0xFF0000u);
    EXPECT_EQ(pixelAt(r, 608 + 32, 288), 0x0000FFu); // tile 2: blue
    EXPECT_EQ(pixelAt(r, 480 + 16, 330), 0x000000u); // below the grid: nothing
}

} // namespace tileGridDrawTest
