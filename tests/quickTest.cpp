// The quick set-up functions: a bare scene with a window, a layer and plain
// props drawing a circle and a rectangle.
#include "common/libs/quick.h"
#include "common/libs/safe.h"
#include "common/objects/thread.h"
#include "common/platform/environment.h"
#include "engine/host.h"
#include "engine/loop.h"
#include "engine/renderTable.h"
#include "tests/pixelSupport.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace quickTest {

// Drives the quick helpers from set-up to result. The first test opens a window with a layer,
// places a circle, two rectangles and a line of text on it, draws one frame through the shared
// render table and reads single pixels back; the second loads fonts and steps a thread frame by
// frame. Both work on process-wide objects, so the first clears the table, layer and platform at
// its end, and the second resets the loop before and after its run.
TEST(Quick, NewGameShowsPlainPropsOnItsLayer) {
    using namespace nimbo;
    using testing_support::errorOf;
    using testing_support::pixelAt;
    quick::newGame("quick test", 480, 320, 480, 320);
    EXPECT_EQ(GAME_NAME, "quick test");
    EXPECT_EQ(SCREEN_UNITS_X, 480);
    EXPECT_EQ(SCREEN_HEIGHT, 320);
    ASSERT_TRUE(quick::layer);
    EXPECT_EQ(quick::layer->viewport(), viewport);
    engine::Display& display = engine::Host::instance().display();
    EXPECT_EQ(display.title(), "quick test");
    EXPECT_EQ(display.width(), 480);

    auto circle = quick::newCircle(20);
    circle->setColor(1, 0, 0, 1);
    circle->setLoc(-100, 0);
    circle->setLayer(quick::layer);
    auto rect = quick::newRect(); // white square (-64, -64) to (64, 64)
    rect->setLayer(quick::layer);
    rect->setLayer(quick::layer); // the current layer: nothing happens
    EXPECT_EQ(quick::layer->size(), 2u);
    auto outlined = quick::newRect();
    outlined->setBounds(100, -10, 140, 10);
    outlined->setFill(false);
    outlined->setColor(0, 0, 1, 1);
    // The returned function stays bound to this prop: it puts the outline on the layer here and
    // takes it off again further down.
    auto setLayer = quick::addSetLayerMethod(outlined);
    setLayer(quick::layer);
    auto text = quick::newTextbox("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 24);
    text->setString("WWW");
    text->setRect(200, 40);
    text->setLoc(0, 120);
    text->setLayer(quick::layer);
    EXPECT_EQ(text->box().alignment(), engine::Align::Center);
    quick::pushLayer(quick::layer);

    display.clear();
    engine::RenderTable::instance().draw(display.renderer());
    SDL_Renderer* r = display.renderer();
    // World (0, 0) is the window's centre (240, 160) with y pointing up, so the circle at x -100
    // is centred on pixel 140.
    EXPECT_EQ(pixelAt(r, 240 - 100, 160), 0xFF0000u);           // circle centre
    // This point is about 27 units from the centre, beyond the radius of 20 but inside the
    // circle's bounding square, so a square drawn by mistake would fail here.
    EXPECT_EQ(pixelAt(r, 240 - 100 + 19, 160 - 19), 0x000000u); // outside its radius
    EXPECT_EQ(pixelAt(r, 240, 160), 0xFFFFFFu);                 // the square
    // The left edge at world x 100 falls on the border between columns 339 and 340, so either may
    // hold the line.
    EXPECT_TRUE(pixelAt(r, 240 + 99, 160) == 0x0000FFu || pixelAt(r, 240 + 100, 160) == 0x0000FFu)
        << "the outline's left edge";
    EXPECT_EQ(pixelAt(r, 240 + 120, 160), 0x000000u); // not filled

    int lit = 0; // the text's pixels, around the window's centre 120 units up
    for (int x = 200; x < 280; ++x)
        for (int y = 25; y < 55; ++y)
            lit += pixelAt(r, x, y) == 0xFFFFFFu;
    EXPECT_GT(lit, 50);
    EXPECT_EQ(pixelAt(r, 100, 40), 0x000000u);

    // Four props were on the layer; a null layer takes three of them off and leaves the circle.
    setLayer(nullptr);
    rect->setLayer(nullptr);
    text->setLayer(nullptr);
    EXPECT_EQ(quick::layer->size(), 1u);

    engine::RenderTable::instance().clear();
    display.close();
    quick::layer.reset();
    resetPlatform();
}

TEST(Quick, FontsAndThreads) {
    auto font = nimbo::quick::newFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12);
    EXPECT_TRUE(font->isLoaded());
    EXPECT_EQ(font->point(), 12);
    EXPECT_EQ(font->dpi(), 163);
    EXPECT_EQ(font->charcodes(), nimbo::quick::FONT_CHARCODES);
    EXPECT_THROW(nimbo::quick::newFont("missing.ttf", 12), std::exception);

    engine::Loop& loop = engine::Loop::instance();
    loop.reset();
    nimbo::installThreadScheduler();
    int steps = 0;
    auto thread = nimbo::quick::thread([&] {
        for (;;) {
            ++steps;
            // Ends the thread's turn. Each frame therefore adds exactly one step, and without the
            // yield the first frame would never return.
            nimbo::safe::yield();
        }
    });
    EXPECT_EQ(steps, 0); // first run in the next frame
    for (int i = 0; i < 3; ++i)
        loop.runFrame();
    EXPECT_EQ(steps, 3);
    thread->stop();
    loop.runFrame();
    EXPECT_EQ(steps, 3);
    loop.reset();
}

} // namespace quickTest
