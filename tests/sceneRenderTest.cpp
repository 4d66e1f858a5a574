// Rendered frames of the engine's scene graph, checked pixel by pixel.
#include "engine/batch.h"
#include "engine/debugDraw.h"
#include "engine/display.h"
#include "engine/easeAction.h"
#include "engine/layer.h"
#include "engine/renderTable.h"
#include "engine/texture.h"
#include "tests/testSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace sceneRenderTest {

using namespace engine;

// A 240 x 160 offscreen display showing the 960 x 640 world (4 units a pixel).
struct Screen {
    Display display;
    std::shared_ptr<Viewport> viewport = std::make_shared<Viewport>();
    std::shared_ptr<Layer> layer = std::make_shared<Layer>();

    explicit Screen(int w = 240, int h = 160) {
        display.open("test", w, h, true);
        viewport->setSize(0, 0, w, h);
        viewport->setScale(960, 640);
        layer->setViewport(viewport);
    }
    void draw(const std::vector<std::shared_ptr<Layer>>& layers) {
        display.clear();
        RenderTable table;
        table.setLayers(layers);
        table.draw(display.renderer());
    }
    void draw() { draw({layer}); }
    // The colour at a window pixel as 0xRRGGBB.
    Uint32 pixel(int x, int y) const {
        Uint8 px[4] = {};
        SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(display.renderer(), &r, SDL_PIXELFORMAT_ABGR8888, px, 4);
        return Uint32(px[0]) << 16 | Uint32(px[1]) << 8 | px[2];
    }
    // The colour at a world point.
    Uint32 at(double x, double y) const {
        Vec2 w = layer->worldToWnd({x, y});
        return pixel(int(w.x), int(w.y));
    }
};

std::shared_ptr<Prop> rectProp(const Rect& r, Color pen, int priority = 0) {
    auto deck = std::make_shared<DrawDeck>();
    deck->setRect(r);
    deck->setCallback([r, pen](Canvas& c, int) {
        c.setColor(pen);
        c.fillRect(r);
    });
    auto prop = std::make_shared<Prop>();
    prop->setDeck(deck);
    prop->setPriority(priority);
    return prop;
}

// An image whose left half is red and right half blue, w x h pixels.
std::shared_ptr<Texture> halvesTexture(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect left{0, 0, w / 2, h}, right{w / 2, 0, w - w / 2, h};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    return Texture::fromSurface(s, "halves");
}

// Colours equal within rounding (2 steps a channel).
::testing::AssertionResult sameColour(Uint32 got, Uint32 want) {
    if (want >= 0x1000000) {
        bool blue = (got & 0xFF) > (got >> 16 & 0xFF);
        if (blue == (want == 0x1000000)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << std::hex << got << " has the wrong colour on top";
    }
    for (int shift : {0, 8, 16})
        if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 2)
            return ::testing::AssertionFailure() << std::hex << got << " is not " << want;
    return ::testing::AssertionSuccess();
}

constexpr Uint32 kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF;
// Near an edge the filtering blends: only which colour dominates is checked.
constexpr Uint32 kMostlyBlue = 0x1000000, kMostlyRed = 0x2000000;

TEST(SceneRender, PixelChecks) {
    struct Case {
        const char* name;
        std::function<void(Screen&)> build;
        std::vector<std::tuple<double, double, Uint32>> expect; // world x, y, colour
    };
    const Color white{1, 1, 1, 1};
    const Case cases[] = {
        {"rotated prop: a wide bar turned upright",
         [&](Screen& s) {
             auto p = rectProp({-200, -20, 200, 20}, white);
             p->setRot(90);
             s.layer->insertProp(p);
         },
         {{0, 160, kWhite}, {160, 0, kBlack}}},
        {"mirrored quad: x0 > x1 shows the image's right half on the left",
         [&](Screen& s) {
             auto p = std::make_shared<Prop>();
             p->setDeck(std::make_shared<QuadDeck>(halvesTexture(8, 8),
                                                   Quad{{200, -100, -200, 100}, {0, 0, 1, 1}}));
             s.layer->insertProp(p);
         },
         {{-100, 0, kBlue}, {-20, 0, kMostlyBlue}, {20, 0, kMostlyRed}, {100, 0, kRed}}},
        {"negative scale mirrors too",
         [&](Screen& s) {
             auto p = std::make_shared<Prop>();
             p->setDeck(std::make_shared<QuadDeck>(halvesTexture(8, 8),
                                                   Quad{{-200, -100, 200, 100}, {0, 0, 1, 1}}));
             p->setScl(-1, 1);
             s.layer->insertProp(p);
         },
         {{-100, 0, kBlue}, {-20, 0, kMostlyBlue}, {20, 0, kMostlyRed}, {100, 0, kRed}}},
        {"fade: half premultiplied white is mid grey; zero is gone",
         [&](Screen& s) {
             auto half = rectProp({-300, -100, -20, 100}, white);
             half->setColor({0.5f, 0.5f, 0.5f, 0.5f});
             auto gone = rectProp({20, -100, 300, 100}, white);
             gone->setColor({0, 0, 0, 0});
             s.layer->insertProp(half);
             s.layer->insertProp(gone);
         },
         {{-160, 0, 0x808080}, {160, 0, kBlack}}},
        {"priorities: the higher one is on top whatever the insertion order",
         [&](Screen& s) {
             s.layer->insertProp(rectProp({-100, -100, 100, 100}, {1, 0, 0, 1}, 2));
             s.layer->insertProp(rectProp({0, -100, 200, 100}, {0, 0, 1, 1}, 1));
         },
         {{50, 0, kRed}, {150, 0, kBlue}}},
        {"camera: the view follows the camera's location",
         [&](Screen& s) {
             auto cam = std::make_shared<OrthoCamera>();
             cam->setLoc(300, 0);
             s.layer->setCamera(cam);
             s.layer->insertProp(rectProp({280, -20, 320, 20}, white));
         },
         {}},
    };
    // Each frame is also written out, to be looked at.
    auto shots = testing_support::freshDir("sceneRenderShots");
    int shot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s;
        c.build(s);
        s.draw();
        s.display.saveScreenshot((shots / ("case" + std::to_string(++shot) + ".png")).string());
        for (auto [x, y, colour] : c.expect) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_TRUE(sameColour(s.at(x, y), colour));
        }
        if (std::string(c.name).starts_with("camera")) {
            EXPECT_EQ(s.pixel(120, 80), kWhite);
        }
    }
}

// The software renderer maps a turned picture's pixels to texels with an int
// product that wraps for pictures of about the screen's size: it then read
// far outside the image (and crashed the sanitizer build).
TEST(SceneRender, TurnedPicturesAsLargeAsTheScreenShowTheirOwnPixels) {
    struct Case {
        const char* name;
        int w, h; // the image
        Rect uv;  // the part of it shown
        double rot;
    };
    const Case cases[] = {
        {"a whole image turned over", 960, 640, {0, 0, 1, 1}, 180},
        {"a whole image turned almost over", 1024, 1024, {0, 0, 1, 1}, 177},
        {"part of a large image turned over", 2048, 2048, {0.25, 0.5, 0.75, 1}, 180},
        {"part of a large image turned a little less", 2048, 2048, {0.25, 0.5, 0.75, 1}, 178},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s(960, 640);
        auto p = std::make_shared<Prop>();
        p->setDeck(std::make_shared<QuadDeck>(halvesTexture(c.w, c.h),
                                              Quad{{-480, -320, 480, 320}, c.uv}));
        p->setRot(c.rot);
        s.layer->insertProp(p);
        s.draw();
        // Turned over, the image's red left half is on the right.
        for (auto [x, colour] :
             {std::pair{-400.0, kBlue}, {-100.0, kBlue}, {100.0, kRed}, {400.0, kRed}})
            for (double y : {-200.0, 0.0, 200.0}) {
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
                EXPECT_TRUE(sameColour(s.at(x, y), colour));
            }
    }
}

// A picture the software renderer stretches is drawn from a kept stretched
// copy from its second frame on: the same pixels as the first frame's stretch.
TEST(SceneRender, ScaledPicturesKeepTheirPixelsFromFrameToFrame) {
    struct Case {
        const char* name;
        Rect rect; // in the world; the screen shows 2 units a pixel
        Rect uv;
        Color color;
    };
    const Case cases[] = {
        {"a whole picture enlarged", {-150, -100, 161, 103}, {0, 0, 1, 1}, {1, 1, 1, 1}},
        {"part of a picture shrunk, faded",
         {-40, -30, 37, 21},
         {0.2f, 0.1f, 0.9f, 0.7f},
         {0.5f, 0.5f, 0.5f, 0.5f}},
        {"reaching past the window's edge, tinted",
         {-560, -90, -250, 130},
         {0, 0, 1, 1},
         {1, 0.5f, 0.25f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s(480, 320);
        // Every pixel different, with alpha, so each filtering step shows (made
        // for each screen: an image made in memory is uploaded to one renderer).
        SDL_Surface* image =
            SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                static_cast<Uint32*>(image->pixels)[y * image->pitch / 4 + x] =
                    SDL_MapRGBA(image->format, Uint8(x * 4), Uint8(y * 5), Uint8((x * y) & 255),
                                Uint8(128 + (x + y) % 128));
        auto texture = Texture::fromSurface(image, "gradient");
        auto p = std::make_shared<Prop>();
        p->setDeck(std::make_shared<QuadDeck>(texture, Quad{c.rect, c.uv}));
        p->setColor(c.color);
        s.layer->insertProp(p);
        std::vector<Uint32> frames[3];
        for (auto& frame : frames) {
            s.draw();
            frame.resize(480 * 320);
            SDL_RenderReadPixels(s.display.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                 frame.data(), 480 * 4);
        }
        EXPECT_NE(frames[0], std::vector<Uint32>(480 * 320, frames[0][0])) << "nothing drawn";
        EXPECT_EQ(frames[1], frames[0]);
        EXPECT_EQ(frames[2], frames[0]);
    }
}

TEST(SceneRender, LetterboxBarsStayClear) {
    // A 3:2 world letterboxed into a 300 x 160 view: 30-pixel bars left and right.
    Screen s(300, 160);
    s.viewport->setSize(30, 0, 240, 160);
    s.layer->insertProp(rectProp({-2000, -2000, 2000, 2000}, {1, 1, 1, 1}));
    s.draw();
    EXPECT_EQ(s.pixel(10, 80), kBlack);
    EXPECT_EQ(s.pixel(290, 80), kBlack);
    EXPECT_EQ(s.pixel(31, 80), kWhite);
    EXPECT_EQ(s.pixel(268, 80), kWhite);
}

// A fill along the axes is drawn as one rectangle fill; its pixels are those
// of the two triangles it replaces, opaque or blended, over a striped
// background and under a clip.
TEST(SceneRender, FillsAlongTheAxesMatchTheirTwoTriangles) {
    struct Case {
        const char* name;
        SDL_FRect rect;
        SDL_Color color;
        bool clipped;
    };
    const Case cases[] = {
        {"opaque, whole pixels", {20, 30, 100, 50}, {200, 40, 90, 255}, false},
        {"opaque, fractional corners", {20.6f, 30.2f, 100.7f, 50.5f}, {10, 250, 30, 255}, false},
        {"three quarters", {20, 30, 100, 50}, {64, 64, 64, 191}, false},
        {"half, fractional corners", {-10.5f, 5.3f, 180.2f, 90.9f}, {255, 255, 255, 128}, false},
        {"faint colour", {0, 0, 240, 160}, {250, 10, 120, 3}, false},
        {"nearly opaque, under a clip", {-50, -50, 400, 300}, {30, 90, 200, 254}, true},
    };
    auto frame = [](const Case& c, bool asFill) {
        Screen s;
        SDL_Renderer* r = s.display.renderer();
        s.display.clear();
        {
            Batch batch(r);
            for (int i = 0; i < 8; ++i) { // stripes of different colours
                const float x = float(i * 30);
                const SDL_FPoint stripe[4] = {{x, 0}, {x + 30, 0}, {x + 30, 160}, {x, 160}};
                batch.addFilledQuad(stripe,
                                    {Uint8(i * 32), Uint8(255 - i * 32), Uint8(i * 16), 255});
            }
        }
        if (c.clipped) {
            const SDL_Rect clip{40, 20, 150, 100};
            SDL_RenderSetClipRect(r, &clip);
        }
        {
            Batch batch(r);
            const SDL_FRect& q = c.rect;
            const SDL_FPoint corners[4] = {
                {q.x, q.y}, {q.x + q.w, q.y}, {q.x + q.w, q.y + q.h}, {q.x, q.y + q.h}};
            if (asFill) {
                batch.addFilledQuad(corners, c.color);
            } else {
                batch.addTriangle(corners[0], corners[1], corners[2], c.color);
                batch.addTriangle(corners[0], corners[2], corners[3], c.color);
            }
        }
        SDL_RenderSetClipRect(r, nullptr);
        std::vector<Uint32> pixels(240 * 160);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 240 * 4);
        return pixels;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Uint32> fill = frame(c, true), triangles = frame(c, false);
        int differing = 0;
        for (std::size_t i = 0; i < fill.size(); ++i)
            differing += fill[i] != triangles[i];
        EXPECT_EQ(differing, 0);
    }
}

// The table keeps its batch, and with it the picture of its last blended
// fill, from frame to frame: after the display is opened again it fills on
// the new renderer (the old one and its pictures are gone).
TEST(SceneRender, ATableBlendsFillsOnADisplayOpenedAgain) {
    Screen s;
    auto faint = rectProp({-2000, -2000, 2000, 2000}, {1, 1, 1, 1});
    faint->setColor({0.5f, 0.5f, 0.5f, 0.5f});
    s.layer->insertProp(faint);
    RenderTable table;
    table.setLayers({s.layer});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round > 0) {
            s.display.close();
            s.display.open("test", 240, 160, true);
        }
        s.display.clear();
        SDL_ClearError();
        table.draw(s.display.renderer());
        EXPECT_STREQ(SDL_GetError(), ""); // no picture of the closed renderer is touched
        EXPECT_TRUE(sameColour(s.pixel(120, 80), 0x808080));
    }
}

// A picture drawn far off the screen (how a picture is forced into video
// memory) is put on the renderer and leaves the screen as it was.
TEST(SceneRender, APictureDrawnOffTheScreenIsOnTheRendererAndShowsNothing) {
    Screen s;
    auto picture = halvesTexture(64, 64);
    auto p = std::make_shared<Prop>();
    p->setDeck(std::make_shared<QuadDeck>(picture, Quad{{-1, -1, 1, 1}, {0, 0, 1, 1}}));
    p->setLoc(-10000, -10000);
    s.layer->insertProp(p);
    EXPECT_FALSE(picture->uploaded());
    s.draw();
    EXPECT_TRUE(picture->uploaded());
    for (auto [x, y] : {std::pair{0, 0}, {120, 80}, {239, 159}})
        EXPECT_EQ(s.pixel(x, y), kBlack);
}

TEST(SceneRender, TableDrawsLayersInOrderAndEachAsOftenAsListed) {
    Screen s;
    auto top = std::make_shared<Layer>();
    top->setViewport(s.viewport);
    s.layer->insertProp(rectProp({-100, -100, 100, 100}, {1, 0, 0, 1}, 100));
    top->insertProp(rectProp({-100, -100, 100, 100}, {0, 0, 1, 1}, -100));
    s.draw({s.layer, top});
    EXPECT_EQ(s.at(0, 0), kBlue); // a later layer is above any priority of an earlier one
    s.draw({top, s.layer});
    EXPECT_EQ(s.at(0, 0), kRed);
    // A half-transparent layer listed twice is drawn twice.
    auto faint = std::make_shared<Layer>();
    faint->setViewport(s.viewport);
    auto p = rectProp({-100, -100, 100, 100}, {1, 1, 1, 1});
    p->setColor({0.5f, 0.5f, 0.5f, 0.5f});
    faint->insertProp(p);
    s.draw({faint});
    Uint32 once = s.at(0, 0);
    s.draw({faint, faint});
    EXPECT_GT(s.at(0, 0) & 0xFF, once & 0xFF);
}

TEST(SceneRender, TextureLoadsPngAndCropsFromTopLeftNeverScales) {
    auto dir = testing_support::freshDir("sceneRenderPng");
    std::string file = (dir / "x.png").string();
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect left{0, 0, 100, 100}, right{100, 0, 100, 100};
        SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
        ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
        SDL_FreeSurface(s);
    }
    auto texture = Texture::load(file);
    EXPECT_EQ(texture->width(), 200);
    EXPECT_EQ(texture->height(), 100);
    // A 100 x 100 cut: the left half of the image, at one unit per pixel.
    Screen s;
    auto p = std::make_shared<Prop>();
    p->setDeck(std::make_shared<QuadDeck>(texture, Quad{{-50, -50, 50, 50}, {0, 0, 0.5, 1}}));
    s.layer->insertProp(p);
    s.draw();
    EXPECT_EQ(s.at(-40, 0), kRed);
    EXPECT_EQ(s.at(40, 0), kRed);
    EXPECT_EQ(s.at(70, 0), kBlack);
    // A cut larger than the image is not wrapped: nothing beyond its edge.
    p->setDeck(std::make_shared<QuadDeck>(texture, Quad{{-200, -50, 200, 50}, {0, 0, 2, 1}}));
    s.draw();
    EXPECT_EQ(s.at(-150, 0), kRed);
    EXPECT_EQ(s.at(-10, 0), kBlue);
    EXPECT_EQ(s.at(100, 0), kBlack);
    EXPECT_THROW(Texture::load((dir / "missing.png").string()), std::runtime_error);
}

// A file decoded ahead gives its load the same image, or the same error, as
// a load that decodes it then, however many files wait to be decoded and
// whether its decode has started or not; a drop frees what no load took.
TEST(SceneRender, AnImageDecodedAheadIsWhatItsLoadWouldDecode) {
    auto dir = testing_support::freshDir("sceneRenderAhead");
    auto save = [&dir](const std::string& name, Uint32 argb) {
        SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(image, nullptr, argb);
        const std::string file = (dir / name).string();
        EXPECT_EQ(IMG_SavePNG(image, file.c_str()), 0);
        SDL_FreeSurface(image);
        return file;
    };
    const std::string red = save("red.png", 0xffff0000), blue = save("blue.png", 0xff0000ff);
    const std::string broken = (dir / "broken.png").string(), missing = (dir / "none.png").string();
    std::ofstream(broken) << "not an image";
    // More files than decode at once: the last ones wait, and a load of one
    // of them decodes it itself.
    std::vector<std::string> many;
    for (Uint32 grey = 0; grey < 12; ++grey)
        many.push_back(save("grey" + std::to_string(grey) + ".png", 0xff000000 | grey * 0x101010));
    std::vector<std::string> manyThenRed = many;
    manyThenRed.push_back(red);
    auto colour = [](const std::shared_ptr<Texture>& t) {
        auto pixels = t->pixels();
        return pixels ? *static_cast<const Uint32*>(pixels->pixels) : 0u;
    };
    struct Case {
        std::vector<std::string> ahead;
        std::string load;
        Uint32 colour; // 0: the load throws, naming the file
    };
    const Case cases[] = {
        {{red}, red, 0xffff0000},        {{red, blue}, red, 0xffff0000},
        {{red, blue}, blue, 0xff0000ff}, {{red}, blue, 0xff0000ff},
        {{red, red}, red, 0xffff0000},   {{broken}, broken, 0},
        {{missing}, missing, 0},         {{broken, red}, red, 0xffff0000},
        {manyThenRed, red, 0xffff0000},  {many, many[11], 0xff000000 | 11 * 0x101010},
        {many, many[0], 0xff000000},
    };
    for (const Case& c : cases) {
        for (const std::string& file : c.ahead)
            Texture::decodeAhead(file);
        const std::string what = c.ahead.back() + " ahead, then " + c.load;
        if (c.colour == 0) {
            try {
                Texture::load(c.load);
                ADD_FAILURE() << what << ": no error";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(c.load), std::string::npos) << e.what();
            }
        } else {
            auto texture = Texture::load(c.load);
            EXPECT_EQ(texture->width(), 6) << what;
            EXPECT_EQ(texture->height(), 4) << what;
            EXPECT_EQ(colour(texture), c.colour) << what;
        }
        Texture::dropDecodesAhead();
    }
    // Taken one after another, each in its turn, as room is made for the next.
    for (const std::string& file : many)
        Texture::decodeAhead(file);
    for (Uint32 grey = 0; grey < 12; ++grey)
        EXPECT_EQ(colour(Texture::load(many[grey])), 0xff000000 | grey * 0x101010) << grey;
    Texture::dropDecodesAhead();
    // Once dropped, a decode is not taken: the load reads the file as it is now.
    Texture::decodeAhead(red);
    Texture::dropDecodesAhead();
    std::filesystem::copy_file(blue, red, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(colour(Texture::load(red)), 0xff0000ffu);
}

// Once drawn, a texture holds its pixels only on the renderer; a file's texture
// reads the file again for a new renderer and for reading its pixels.
TEST(SceneRender, ATextureDrawnOnceIsDrawnAgainOnANewRenderer) {
    auto dir = testing_support::freshDir("sceneRenderAgain");
    std::string file = (dir / "red.png").string();
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(image, nullptr, 0xffff0000);
    ASSERT_EQ(IMG_SavePNG(image, file.c_str()), 0);
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(image);
    auto fromFile = Texture::load(file);
    auto fromSurface = Texture::fromSurface(copy, "red");
    for (int round = 0; round < 2; ++round) {
        Screen s; // a new renderer each round
        auto left = std::make_shared<Prop>(), right = std::make_shared<Prop>();
        left->setDeck(std::make_shared<QuadDeck>(fromFile, Quad{{-200, -50, -100, 50}}));
        right->setDeck(std::make_shared<QuadDeck>(fromSurface, Quad{{100, -50, 200, 50}}));
        s.layer->insertProp(left);
        s.layer->insertProp(right);
        s.draw();
        EXPECT_EQ(s.at(-150, 0), kRed) << "round " << round;
        EXPECT_EQ(s.at(150, 0), round == 0 ? kRed : kBlack) << "round " << round;
        EXPECT_TRUE(fromFile->pixels()) << "round " << round;
        EXPECT_FALSE(fromSurface->pixels()) << "round " << round;
    }
}

TEST(SceneRender, ColourSeekFadesEvenly) {
    auto p = rectProp({-100, -100, 100, 100}, {1, 1, 1, 1});
    auto action = EaseAction::seek(
        p, {{Attr::ColorR, 0}, {Attr::ColorG, 0}, {Attr::ColorB, 0}, {Attr::ColorA, 0}}, 1.0,
        Ease::Linear);
    for (int i = 0; i < 30; ++i)
        ActionManager::instance().update(1.0 / 60);
    EXPECT_NEAR(p->color().a, 0.5, 1e-6);
    EXPECT_NEAR(p->color().r, 0.5, 1e-6);
    Screen s;
    s.layer->insertProp(p);
    s.draw();
    EXPECT_TRUE(sameColour(s.at(0, 0), 0x808080));
    for (int i = 0; i < 30; ++i)
        ActionManager::instance().update(1.0 / 60);
    EXPECT_TRUE(action->isDone());
    s.draw();
    EXPECT_EQ(s.at(0, 0), kBlack);
}

TEST(SceneRender, DebugOutlinesFollowTheBoundsWhenOn) {
    Screen s;
    auto p = rectProp({-200, -100, 200, 100}, {0, 0, 0, 0}); // draws nothing itself
    p->setRot(90);
    s.layer->insertProp(p);
    s.draw();
    EXPECT_EQ(s.at(0, 100), kBlack);
    DebugOutlines& outlines = debugOutlines();
    outlines.enabled = true;
    outlines.lineWidth = 3;
    s.draw();
    outlines.enabled = false;
    // Turned upright with the prop: the outline's top edge is at y 200.
    EXPECT_TRUE(sameColour(s.at(0, 200), kWhite));
    EXPECT_TRUE(sameColour(s.at(100, 0), kWhite));
    EXPECT_EQ(s.at(0, 0), kBlack);
}

} // namespace sceneRenderTest
