// Textbox, Font and Texture objects, drawn headless through the scene graph.
#include "common/objects/anim.h"
#include "common/objects/font.h"
#include "common/objects/layer.h"
#include "common/objects/rect.h"
#include "common/objects/textbox.h"
#include "common/objects/texture.h"
#include "engine/dataFile.h"
#include "engine/display.h"
#include "engine/renderTable.h"
#include "engine/texture.h"
#include "objects/globals.h"
#include "tests/mediaObjectsFixture.h"
#include "tests/testSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace textObjectsTest {

using namespace nimbo;

const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextObjectsTest : public testing_support::MediaObjectsTest {
  protected:
    void TearDown() override {
        // The globals go first, while what the base fixture set up is still there.
        globals.reset();
        MediaObjectsTest::TearDown();
    }
    // Draws the layers onto a 960 x 640 headless display.
    void draw(const std::vector<std::shared_ptr<Layer>>& layers) {
        // Opened at the first draw and kept for the rest of the test, so tests that draw nothing
        // open no display.
        if (!display.isOpen()) display.open("test", 960, 640, true);
        display.clear();
        // A table of its own, so drawing here does not change the layers of the shared RenderTable
        // instance.
        engine::RenderTable table;
        std::vector<std::shared_ptr<engine::Layer>> engineLayers;
        for (const auto& l : layers)
            engineLayers.push_back(l->engineLayerPtr());
        table.setLayers(engineLayers);
        table.draw(display.renderer());
    }
    SDL_Color at(const std::shared_ptr<Layer>& layer, double x, double y) {
        // Takes a point in the layer's units and reads the window pixel it falls on, with
        // fractions cut off. It reads what the last draw() left, so draw() has to come first.
        engine::Vec2 w = layer->engineLayer().worldToWnd({x, y});
        Uint8 px[4] = {};
        SDL_Rect r{int(w.x), int(w.y), 1, 1};
        SDL_RenderReadPixels(display.renderer(), &r, SDL_PIXELFORMAT_ABGR8888, px, 4);
        return {px[0], px[1], px[2], 255};
    }
    engine::Display display;
};

TEST_F(TextObjectsTest, TextKeepsTheValueGivenAndShowsItsTextForm) {
    auto box = newTextbox(context);
    EXPECT_EQ(box->getClassName(), "textbox");
    box->setFont(loadFont(*context, kSans, 20));
    box->setText(12);
    // getText gives back the number itself, not its text; the string form is found in the engine's
    // text box.
    EXPECT_TRUE(box->getText().is_number());
    EXPECT_EQ(box->getText(), 12);
    EXPECT_EQ(box->textBox().string(), "12");
    // As a double this sum is 0.30000000000000004, so the text form must round it rather than
    // print every digit.
    box->setString(0.1 + 0.2);
    EXPECT_EQ(box->textBox().string(), "0.3");
    box->setString("<c:FF8000>New Record!<c>");
    EXPECT_EQ(box->getText(), "<c:FF8000>New Record!<c>"); // passed through unchanged
    box->setSize(300, 100);
    engine::Rect b = box->getBounds();
    // The box is centred on its location, so a size of 300 x 100 reaches from -150 to 150 and from
    // -50 to 50.
    EXPECT_EQ(b.xMin, -150);
    EXPECT_EQ(b.yMax, 50);
    EXPECT_THROW(box->setFont(nullptr), std::exception);
    box->destroy();
    // The shared pointer still keeps the object after destroy(), so it can be asked, but its text
    // has been dropped.
    EXPECT_TRUE(box->getText().is_null());
}

TEST_F(TextObjectsTest, FontsAreCachedPerFileSizeAndCharacterSet) {
    auto font = loadFont(*context, kSans, 20);
    EXPECT_EQ(loadFont(*context, kSans, 20), font);
    // The same file and size with another character set is a separate font, and asking again with
    // an equal set finds it.
    auto loading = loadFont(*context, kSans, 20, std::string(" Loading."));
    EXPECT_NE(loading, font);
    EXPECT_EQ(loadFont(*context, kSans, 20, std::string(" Loading.")), loading);
    EXPECT_NE(loadFont(*context, kSans, 24), font);
    EXPECT_EQ(font->getPoint(), 20);
    EXPECT_EQ(font->getDpi(), 163);
    // This font was loaded without a character set, so it has the default one.
    EXPECT_EQ(font->getFont()->charcodes(), DEFAULT_CHARCODES);
    EXPECT_EQ(DEFAULT_CHARCODES.size(), 77u);
    EXPECT_EQ(font->getClassName(), "font");
    EXPECT_TRUE(loadFont(*context, "/usr/share/fonts-comic-neue/woff/ComicNeue-Regular.woff", 20)
                    ->getFont()
                    ->isLoaded());
    try {
        loadFont(*context, "resources/none.ttf", 20);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("resources/none.ttf"), std::string::npos);
    }
    EXPECT_THROW(newFont(context)->loadSerialized("resources/none", 20, 163), std::exception);
}

TEST_F(TextObjectsTest, TexturesAreCachedAndForcedIntoVideoMemoryOnlyWhenAsked) {
    const std::string atlas = fixture("pieces.fla.png");
    makeGlobals();
    int framesWaited = -1;
    // Loads a file from a thread and returns how many frames passed during the load. The result
    // stays -1 if the load has not finished within the 4 frames run here, so 0 really means a load
    // without waiting.
    auto timed = [&](bool force, const std::string& file) {
        globals->forceIntoVRAM = force;
        framesWaited = -1;
        newThread(context)->run([&, file] {
            int64_t before = engine::Loop::instance().frame();
            loadTexture(*context, file);
            framesWaited = int(engine::Loop::instance().frame() - before);
        });
        frames(4);
        return framesWaited;
    };
    // The first load of the atlas makes a new texture, but without forcing it does not wait.
    EXPECT_EQ(timed(false, atlas), 0);
    auto texture = loadTexture(*context, atlas);
    EXPECT_EQ(texture->getSize(), (std::pair{64, 32}));
    EXPECT_EQ(texture->getClassName(), "texture");
    EXPECT_EQ(timed(true, atlas), 0); // cached: no new texture, no wait
    // Each context keeps its own cache, so the file already loaded in `context` counts as new in
    // this one, which is what makes the forced load below wait.
    auto other = contextMgr.newContext();
    globals->forceIntoVRAM = true;
    framesWaited = -1;
    newThread(context)->run([&] {
        int64_t before = engine::Loop::instance().frame();
        loadTexture(*other, atlas);
        framesWaited = int(engine::Loop::instance().frame() - before);
    });
    frames(4);
    EXPECT_EQ(framesWaited, 1); // a new texture while forcing waits one frame
    // By now the thread has put the atlas in the cache of `other`, so this call finds it there; it
    // is not the texture of the first context.
    EXPECT_NE(loadTexture(*other, atlas), texture);
    // A missing file raises before any texture is made, so nothing waits.
    try {
        loadTexture(*context, "resources/none.png");
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "file not found \"resources/none.png\"");
    }
    // This context was made by the test itself, so the test also destroys its objects.
    other->destroyObjects();
}

// While the flow loads, the image beside a data file is decoded as the file is
// read, but the deck is always on the atlas the data names.
TEST_F(TextObjectsTest, WhileForcingAnAnimationIsOnTheAtlasItsDataNames) {
    auto dir = testing_support::freshDir("anim-atlas-ahead");
    std::filesystem::copy_file(fixture("pieces.fla.png"), dir / "pieces.fla.png"); // 64 x 32
    Json frames = engine::readDataFile(fixture("frames.fla"));                     // pieces.fla.png
    // Both files hold the same data, which names pieces.fla.png. For named.fla the image beside it
    // is named.fla.png, a different one; for pieces.fla the image beside it and the one named are
    // the same file.
    const std::string named = (dir / "named.fla").string(), beside = (dir / "pieces.fla").string();
    std::ofstream(named) << frames.dump();
    std::ofstream(beside) << frames.dump();
    {
        // The decoy is 8 x 8 and the real atlas 64 x 32, so the size alone tells which image a
        // deck ended up on.
        SDL_Surface* decoy = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_EQ(IMG_SavePNG(decoy, (named + ".png").c_str()), 0);
        SDL_FreeSurface(decoy);
    }
    makeGlobals();
    globals->forceIntoVRAM = true;
    std::vector<std::pair<int, int>> sizes;
    // The loads run in a thread because with forcing on a new texture waits for a frame, as the
    // caching test shows.
    newThread(context)->run([&] {
        for (const std::string& file : {named, beside}) {
            auto anim = newAnim(context);
            anim->load(file);
            const auto& texture = anim->getDeck()->texture();
            sizes.emplace_back(texture->width(), texture->height());
        }
    });
    // `this->` is needed because the local Json called `frames` hides the fixture's method.
    this->frames(8);
    globals->forceIntoVRAM = false;
    engine::Texture::dropDecodesAhead(); // the decoy's, which no load took
    // Comparing the whole list also catches a thread that did not finish, since it would leave
    // fewer than two sizes.
    const std::vector<std::pair<int, int>> expected = {{64, 32}, {64, 32}};
    EXPECT_EQ(sizes, expected);
}

TEST_F(TextObjectsTest, SpansDrawInTheirColourAndARectIsAWhiteSquare) {
    auto layer = newLayer(context);
    auto box = newTextbox(context);
    box->setFont(loadFont(*context, kSans, 20));
    box->setSize(900, 100);
    box->setAlignment(engine::Align::Left);
    box->setString("<c:2E2E2E>Touch the<c> <c:009>biggest<c> <c:2E2E2E>tissue box.<c>");
    // 0.18 * 255 is about 46, or 0x2E, so text outside the spans has the same grey as the spans
    // beside it.
    box->setColor(0.18, 0.18, 0.18, 1);
    box->setLayer(layer);
    auto rect = newRect(context);
    // The square reaches 64 units each way, up to y = -136, well clear of the text box, which ends
    // at y = -50.
    rect->setLoc(0, -200);
    rect->setLayer(layer);
    draw({layer});
    display.saveScreenshot(std::string(NIMBO_WORK_DIR) + "/textbox-spans.png");
    int blue = 0, grey = 0, other = 0;
    // Covers the box's full width of 900 units and the upper half of its height, one unit at a
    // time.
    for (int x = -450; x < 450; x += 1)
        for (int y = 0; y < 50; y += 1) {
            SDL_Color c = at(layer, x, y);
            // Nearly black pixels are background. The text's grey adds up to 3 * 46 = 138, far
            // above this limit.
            if (c.r + c.g + c.b < 30) continue;
            if (c.b > c.r + 40 && c.b > c.g + 40)
                ++blue;
            else if (std::abs(c.r - c.g) < 6 && std::abs(c.g - c.b) < 6)
                ++grey;
            else
                ++other;
        }
    EXPECT_GT(blue, 100);
    EXPECT_GT(grey, 200);
    // Smoothed edges can mix into shades that are neither clearly blue nor clearly grey, so a few
    // are allowed, up to a tenth of the blue count.
    EXPECT_LT(other, blue / 10) << other;
    // The rect: white from (-64, -64) to (64, 64) about its location, black outside.
    EXPECT_EQ(at(layer, 0, -200).r, 255);
    // Just inside the lower right corner, which is at (64, -264). The next two points lie 6 units
    // outside the right edge and 6 below the bottom one.
    EXPECT_EQ(at(layer, 60, -260).g, 255);
    EXPECT_EQ(at(layer, 70, -200).r, 0);
    EXPECT_EQ(at(layer, 0, -270).b, 0);
}

} // namespace textObjectsTest
