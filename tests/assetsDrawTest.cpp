// The exported shared and menu data read through the game's reader: every
// file builds its decks, the frame ranges its users load exist, and the art
// drawn by the engine stands where the screens expect it (mock screens are
// written to the build folder for review).
#include "common/libs/flash.h"
#include "engine/dataFile.h"
#include "engine/display.h"
#include "engine/layer.h"
#include "engine/prop.h"
#include "engine/renderTable.h"
#include "engine/texture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>

namespace assetsDrawTest {

using namespace nimbo;

const std::string WORK = NIMBO_WORK_DIR;

std::string pathOf(const std::string& file) {
    return WORK + "/" + file;
}

std::shared_ptr<engine::AnimDeck> readDeck(const std::string& file) {
    std::string path = pathOf(file);
    Json data = engine::readDataFile(path);
    auto texture = engine::Texture::load(flash::atlasOf(data, path));
    return flash::buildDeck(*flash::deckRecords(data, path).at(0), texture, path);
}

// A 960 x 640 offscreen display of the 960 x 640 world, one unit a pixel.
struct Screen {
    engine::Display display;
    std::shared_ptr<engine::Viewport> viewport = std::make_shared<engine::Viewport>();
    std::shared_ptr<engine::Layer> layer = std::make_shared<engine::Layer>();
    Screen() {
        display.open("assets", 960, 640, true);
        viewport->setSize(0, 0, 960, 640);
        viewport->setScale(960, 640);
        layer->setViewport(viewport);
    }
    void add(const std::shared_ptr<engine::AnimDeck>& deck, int sprite, double x = 0, double y = 0,
             double scale = 1) {
        auto prop = std::make_shared<engine::Prop>();
        prop->setDeck(deck);
        prop->setIndex(sprite);
        prop->setLoc(x, y);
        prop->setScl(scale, scale);
        layer->insertProp(prop);
    }
    void draw(const std::string& name) {
        display.clear();
        engine::RenderTable table;
        table.setLayers({layer});
        table.draw(display.renderer());
        display.saveScreenshot(WORK + "/" + name);
    }
    // The colour at a world point as {r, g, b}.
    std::array<int, 3> at(double x, double y) const {
        engine::Vec2 w = layer->worldToWnd({x, y});
        Uint8 px[4] = {};
        SDL_Rect r{int(w.x), int(w.y), 1, 1};
        SDL_RenderReadPixels(display.renderer(), &r, SDL_PIXELFORMAT_ABGR8888, px, 4);
        return {px[0], px[1], px[2]};
    }
    bool blank(double x, double y) const { return at(x, y) == std::array<int, 3>{0, 0, 0}; }
};

TEST(AssetsThroughTheReader, EveryFileBuildsItsDeckAndTheUsersFrameRangesExist) {
    struct Case {
        const char* file;
        int sprites;
        std::vector<std::pair<int, int>> ranges; // frame ranges users load; {0, 0}: all
    };
    const Case cases[] = {
        {"resources/androidDialog.fla", 3, {}},
        {"resources/balloons.fla", 24, {{15, 20}}},
        {"resources/buttons.fla", 21, {}},
        {"resources/episode2/DreamEffectFinal.fla", 55, {{0, 0}}},
        {"resources/episode2/smokepuffs.fla", 22, {{1, 13}, {13, 25}}},
        {"resources/stickers.fla", 10, {}},
        {"resources/menus/CHECKPOINT.fla", 3, {}},
        {"resources/menus/FAIL.fla", 22, {{1, 13}}},
        {"resources/menus/menuMain.fla", 14, {}},
        {"resources/menus/buttons.fla", 11, {}},
        {"resources/menus/menuOptions.fla", 4, {}},
        {"resources/menus/clouds.fla", 4, {}},
        {"resources/menus/NUMBERS.fla", 10, {}},
        {"resources/menus/menuFail.fla", 21, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(readDeck(c.file)->spriteCount(), c.sprites);
        Json data = engine::readDataFile(pathOf(c.file));
        for (auto [from, to] : c.ranges) {
            auto range = from ? flash::buildFrameCurve(data, c.file, from, to)
                              : flash::buildFrameCurve(data, c.file);
            ASSERT_TRUE(range.curve);
            int count = from ? to - from + 1 : int(data["frames"].size());
            EXPECT_EQ(range.curve->size(), count + 1);
        }
    }
    // A finished pop rests on the last burst step; a finished puff and the
    // fail screen's eating on their last frame.
    Json puffs = engine::readDataFile(pathOf("resources/episode2/smokepuffs.fla"));
    auto white = flash::buildFrameCurve(puffs, "smokepuffs", 1, 13);
    EXPECT_EQ(white.curve->valueAt(white.spanEnd), -1);
    EXPECT_NEAR(white.spanEnd, 0.5, 1e-9);
    Json fail = engine::readDataFile(pathOf("resources/menus/FAIL.fla"));
    auto eating = flash::buildFrameCurve(fail, "FAIL", 1, 13);
    EXPECT_EQ(eating.curve->valueAt(eating.spanEnd), 13);
}

TEST(AssetsThroughTheReader, StageLaidArtStandsWhereTheScreensPutIt) {
    // The checkpoint banner frames the screen: strips at both side edges and
    // a band along the top, nothing in the middle; the headings at the top.
    Screen checkpoint;
    auto banner = readDeck("resources/menus/CHECKPOINT.fla");
    checkpoint.add(banner, 1);
    checkpoint.add(banner, 2);
    checkpoint.draw("assets-checkpoint.png");
    EXPECT_FALSE(checkpoint.blank(-440, 0));
    EXPECT_FALSE(checkpoint.blank(440, 0));
    EXPECT_FALSE(checkpoint.blank(-240, 312));
    EXPECT_FALSE(checkpoint.blank(240, 312));
    EXPECT_FALSE(checkpoint.blank(0, 190)) << "the heading at the top";
    EXPECT_TRUE(checkpoint.blank(0, 0));
    EXPECT_TRUE(checkpoint.blank(0, -250));

    // The dream border covers the edges and leaves the picture free.
    Screen dream;
    dream.add(readDeck("resources/episode2/DreamEffectFinal.fla"), 1);
    dream.draw("assets-dream.png");
    EXPECT_FALSE(dream.blank(0, 310));
    EXPECT_FALSE(dream.blank(0, -310));
    EXPECT_FALSE(dream.blank(-470, 0));
    EXPECT_FALSE(dream.blank(470, 0));
    EXPECT_TRUE(dream.blank(0, 0));
    EXPECT_TRUE(dream.blank(200, 150));

    // The title background covers the whole stage.
    Screen title;
    title.add(readDeck("resources/menus/menuMain.fla"), 14);
    title.draw("assets-title.png");
    for (auto [x, y] : {std::pair{-478, 318}, {478, -318}, {0, 0}})
        EXPECT_FALSE(title.blank(x, y)) << x << ", " << y;
}

TEST(AssetsThroughTheReader, MockScreensShowTheMenusArtInPlace) {
    // The main menu's title page as the menu lays it out.
    Screen menu;
    auto main = readDeck("resources/menus/menuMain.fla");
    menu.add(main, 14);
    menu.add(main, 13, -125, 1);
    menu.add(main, 2, 320, 220);
    menu.add(main, 5, 320, 50);
    menu.add(main, 12, 320, -120);
    menu.add(main, 6, 320, -260);
    menu.draw("assets-menuMain.png");
    auto red = menu.at(320 - 140, 220);
    EXPECT_GT(red[0], red[2] + 60) << "the first episode's plate is red";
    auto blue = menu.at(320 - 140, 50);
    EXPECT_GT(blue[2], blue[0] + 40) << "the second episode's plate is blue";

    // The fail screen with two continues left, and the push buttons.
    Screen failScreen;
    auto fail = readDeck("resources/menus/FAIL.fla");
    failScreen.add(fail, 15);
    failScreen.add(fail, 1, -130, -60);
    failScreen.add(fail, 1, 0, -60);
    failScreen.add(fail, 12, 130, -60);
    failScreen.add(fail, 22, -250, -241);
    failScreen.add(fail, 16, 0, -241);
    failScreen.add(fail, 19, 250, -241);
    auto buttons = readDeck("resources/buttons.fla");
    for (int style = 1; style <= 16; style += 3)
        failScreen.add(buttons, style, -375 + style * 30, 120, 0.5);
    failScreen.draw("assets-fail.png");
    auto apple = failScreen.at(-140, -70);
    EXPECT_GT(apple[0], apple[1] + 80) << "a whole apple is red";
    EXPECT_FALSE(failScreen.blank(330, 200)) << "the snail keeps its place on the stage";
}

TEST(AssetsThroughTheReader, TheDreamBorderFramesTheWholePictureInEverySprite) {
    // Along all four edges every sprite covers the picture right to the edge,
    // and one band a side leaves no brighter seam where two would overlap.
    auto dream = readDeck("resources/episode2/DreamEffectFinal.fla");
    for (int s = 1; s <= dream->spriteCount(); ++s) {
        SCOPED_TRACE(s);
        Screen screen;
        screen.add(dream, s);
        screen.draw("assets-dream-sprite.png");
        for (double x = -470; x <= 470; x += 47) {
            EXPECT_FALSE(screen.blank(x, 319.5)) << x;
            EXPECT_FALSE(screen.blank(x, -319.5)) << x;
        }
        for (double y = -310; y <= 310; y += 31) {
            EXPECT_FALSE(screen.blank(-479.5, y)) << y;
            EXPECT_FALSE(screen.blank(479.5, y)) << y;
        }
        for (double x : {-472.0, 472.0}) {
            auto middle = screen.at(x, 0);
            for (double y : {-150.0, -40.0, 40.0, 150.0})
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(screen.at(x, y)[c], middle[c], 6) << x << ", " << y;
        }
    }
}

TEST(AssetsThroughTheReader, CloudsButtonsAndTheOptionsIconFitTheirScreens) {
    // The first cloud (sprite 3) wraps at x 600 and comes back at -620: it is
    // off the 960-unit screen at both, so at most 240 units wide.
    Json clouds = engine::readDataFile(pathOf("resources/menus/clouds.fla"));
    const Json& cloudQuad = clouds["1"]["quads"][int(clouds["1"]["prims"][2]["q"]) - 1];
    EXPECT_LE(double(cloudQuad["x1"]) - double(cloudQuad["x0"]), 240);

    // The push buttons' front layer keeps its rounded bottom: drawn alone, its
    // lowest row of colour is narrower than its widest, and ends inside its quad.
    Screen front;
    auto buttons = readDeck("resources/buttons.fla");
    front.add(buttons, 1);
    front.draw("assets-button.png");
    Json data = engine::readDataFile(pathOf("resources/buttons.fla"));
    const Json& frontQuad = data["1"]["quads"][int(data["1"]["prims"][2]["q"]) - 1];
    double bottom = -double(frontQuad["y1"]); // world y of the quad's bottom edge
    auto widthAt = [&](double y) {
        int n = 0;
        for (double x = -110; x <= 110; x += 1)
            n += !front.blank(x, y);
        return n;
    };
    EXPECT_EQ(widthAt(bottom + 0.5), 0) << "the outline ends inside the picture";
    EXPECT_LT(widthAt(bottom + 5), widthAt(bottom + 30) / 2) << "a rounded bottom";

    // The first game's icon stands out from the sky blue behind the options
    // screen (183, 227, 250).
    Screen options;
    options.add(readDeck("resources/menus/menuOptions.fla"), 4);
    options.draw("assets-options-icon.png");
    int far = 0;
    for (double x = -60; x <= 60; x += 20)
        for (double y = -60; y <= 60; y += 20) {
            auto c = options.at(x, y);
            far += std::abs(c[0] - 183) + std::abs(c[1] - 227) + std::abs(c[2] - 250) > 120;
        }
    EXPECT_GE(far, 40) << "of 49 points";
}

} // namespace assetsDrawTest
