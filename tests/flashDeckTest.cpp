// Exported animation data: decks built from the fixture and drawn headless,
// frame curves, and clear errors for broken data.
#include "common/libs/flash.h"
#include "engine/dataFile.h"
#include "engine/display.h"
#include "engine/histogram.h"
#include "engine/layer.h"
#include "engine/renderTable.h"
#include "engine/texture.h"
#include "tests/pixelSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace flashDeckTest {

using namespace nimbo;

const std::string kPieces = std::string(NIMBO_SOURCE_DIR) + "/tests/fixtures/anim/pieces.fla";
const std::string kFrames = std::string(NIMBO_SOURCE_DIR) + "/tests/fixtures/anim/frames.fla";

// A 480 x 320 offscreen display of the 960 x 640 world: 2 units a pixel.
struct Screen {
    engine::Display display;
    std::shared_ptr<engine::Viewport> viewport = std::make_shared<engine::Viewport>();
    std::shared_ptr<engine::Layer> layer = std::make_shared<engine::Layer>();
    Screen() {
        display.open("test", 480, 320, true);
        viewport->setSize(0, 0, 480, 320);
        viewport->setScale(960, 640);
        layer->setViewport(viewport);
    }
    // The render table is rebuilt for each call and the display cleared first, so a second draw
    // shows nothing of the one before.
    void draw() {
        display.clear();
        engine::RenderTable table;
        table.setLayers({layer});
        table.draw(display.renderer());
    }
    // The colour at a world point as 0xRRGGBB.
    Uint32 at(double x, double y) const {
        // The world's origin is at window pixel (240, 160) and world y points up, so (-80, 50) is
        // read at pixel (200, 135).
        engine::Vec2 w = layer->worldToWnd({x, y});
        Uint8 px[4] = {};
        SDL_Rect r{int(w.x), int(w.y), 1, 1};
        // In this format the bytes lie in memory as red, green, blue, alpha on a little-endian
        // machine. Alpha is dropped from the result, so the cleared background compares as 0.
        SDL_RenderReadPixels(display.renderer(), &r, SDL_PIXELFORMAT_ABGR8888, px, 4);
        return Uint32(px[0]) << 16 | Uint32(px[1]) << 8 | px[2];
    }
};

// deckRecords returns pointers into the Json it is given, so data has to stay alive until
// buildDeck is done. at(0) throws if the file gave no record.
std::shared_ptr<engine::AnimDeck> piecesDeck() {
    Json data = engine::readDataFile(kPieces);
    auto texture = engine::Texture::load(flash::atlasOf(data, kPieces));
    return flash::buildDeck(*flash::deckRecords(data, kPieces).at(0), texture, kPieces);
}

// A call that does not throw gives a text that matches none of the expected messages, so a missing
// error fails the caller's comparison.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

constexpr Uint32 kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// Until an index is set, the prop draws the sprite that holds all the pieces, so one drawing
// serves every probe.
TEST(FlashDeck, EachPieceIsDrawnTheRightWayUpInItsPlace) {
    Screen screen;
    auto prop = std::make_shared<engine::Prop>();
    prop->setDeck(piecesDeck());
    screen.layer->insertProp(prop);
    screen.draw();
    // Each piece covers 80 x 40 units and is probed in the middle of its four quadrants. The
    // upright one is centred on (-60, 40), which gives x -80 and -40, y 50 and 30. The "corners"
    // piece shows red at its top right and green at its bottom right, a quarter turn clockwise
    // made by its corner points.
    struct Probe {
        const char* piece;
        double x, y;
        Uint32 colour;
    };
    // Quadrants of the image: top-left red, top-right green, bottom-left blue, bottom-right white.
    const Probe probes[] = {
        {"upright", -80, 50, kRed},    {"upright", -40, 50, kGreen},
        {"upright", -80, 30, kBlue},   {"upright", -40, 30, kWhite},
        {"turned", 40, 50, kRed},      {"turned", 80, 50, kGreen},
        {"turned", 40, 30, kBlue},     {"turned", 80, 30, kWhite},
        {"mirrored", -40, -30, kRed},  {"mirrored", -80, -30, kGreen},
        {"mirrored", -40, -50, kBlue}, {"mirrored", -80, -50, kWhite},
        {"corners", 80, -30, kRed},    {"corners", 80, -50, kGreen},
        {"corners", 40, -30, kBlue},   {"corners", 40, -50, kWhite},
        {"outside", 0, 0, 0},          {"outside", 150, 40, 0},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(screen.at(p.x, p.y), p.colour) << p.piece << " at " << p.x << ", " << p.y
                                                 << std::hex << " got " << screen.at(p.x, p.y);

    // Saved before the index changes, so the picture shows all the pieces.
    screen.display.saveScreenshot(std::string(NIMBO_WORK_DIR) + "/flash-pieces.png");

    // Sprite 2 is the turned piece alone; numbers outside 1..2 draw nothing.
    prop->setIndex(2);
    screen.draw();
    EXPECT_EQ(screen.at(40, 50), kRed);
    EXPECT_EQ(screen.at(-80, 50), 0u);
    // These are the values just outside the valid range on both sides, plus a negative one. The
    // probed point was red a moment ago, so 0 shows that the piece is gone.
    for (int index : {-1, 0, 3}) {
        prop->setIndex(index);
        screen.draw();
        EXPECT_EQ(screen.at(40, 50), 0u) << index;
    }
}

// Checks the deck's numbers without drawing: where a turned piece lies in the atlas, and how
// exporter coordinates become world coordinates. Rectangles, quads and sprites are numbered from
// 1.
TEST(FlashDeck, TurnedRectangleIsAsWideAsItsQuadIsHighAndYIsNegated) {
    auto deck = piecesDeck();
    ASSERT_EQ(deck->spriteCount(), 2);
    const auto& turned = deck->uvRect(2);
    // Atlas pixels (64 x 32 atlas): 8 wide, 16 high; the image is 16 x 8 and its quad 80 x 40.
    double atlasW = std::abs(turned.topRight.x - turned.bottomLeft.x) * 64;
    // Texture coordinates run from 0 to 1, so multiplying by the atlas size gives pixels: 0.5 of
    // 32 is 16.
    double atlasH = std::abs(turned.topRight.y - turned.bottomLeft.y) * 32;
    EXPECT_EQ(atlasW, 8);
    EXPECT_EQ(atlasH, 16);
    // 0.4375 x 64 is pixel 28, the right edge of the stored rectangle. A clockwise quarter turn
    // moves the image's top-left corner to the top right.
    EXPECT_EQ(turned.topLeft.x, 0.4375); // the image's top-left at (x1, y0)
    EXPECT_EQ(turned.topLeft.y, 0);
    const auto& q = deck->quad(1);
    EXPECT_EQ(q.topLeft.y, 60); // exporter y -60, negated
    EXPECT_EQ(q.bottomRight.y, 20);
    auto bounds = deck->bounds(1);
    // The result may be empty, so it is tested before it is dereferenced. Sprite 3 does not exist
    // and has no bounds.
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->xMin, -100);
    EXPECT_EQ(bounds->yMin, -60);
    EXPECT_EQ(bounds->xMax, 100);
    EXPECT_EQ(bounds->yMax, 60);
    EXPECT_FALSE(deck->bounds(3));
}

// Draws the same picture from an upright and from a turned atlas and compares the two results
// pixel by pixel. They must be equal, not just close, so the turned piece has to be filtered with
// the same neighbours as the upright one.
TEST(FlashDeck, ATurnedPieceDrawsExactlyAsTheSamePieceStoredUpright) {
    // A 20 x 14 picture; the piece is its 12 x 6 middle, so filtering at the
    // piece's edges blends in neighbours. One atlas holds the picture as it is,
    // the other turned a quarter turn clockwise (14 x 20).
    auto colour = [](int x, int y) {
        // The factors keep red and green within a byte for this picture: 19 x 12 = 228 and 13 x 18
        // = 234. No two pixels share a colour, so a shift by one pixel can be noticed.
        return Uint32(0xff000000) | Uint32(x * 12) << 16 | Uint32(y * 18) << 8 |
               Uint32(x * y * 7 % 256);
    };
    auto atlas = [&](bool turned) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, turned ? 14 : 20, turned ? 20 : 14, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 20; ++x) {
                // A clockwise quarter turn sends (x, y) to (13 - y, x): the top-left pixel (0, 0)
                // goes to (13, 0) and the bottom-right (19, 13) to (0, 19).
                int ax = turned ? 13 - y : x, ay = turned ? x : y;
                // The pitch is in bytes and may include padding, so the row offset is taken from
                // it and not from the width.
                static_cast<Uint32*>(s->pixels)[ay * s->pitch / 4 + ax] = colour(x, y);
            }
        return engine::Texture::fromSurface(s, turned ? "turned" : "upright");
    };
    auto deck = [&](bool turned) {
        // The piece is columns 4 to 15 and rows 4 to 9 of the picture. Turned, the rows become
        // atlas columns 13 - 9 = 4 to 13 - 4 = 9 and the columns become atlas rows 4 to 15, hence
        // 4 to 10 of 14 across and 4 to 16 of 20 down.
        Json uv =
            turned ? Json{{"x0", 4 / 14.0},
                          {"y0", 4 / 20.0},
                          {"x1", 10 / 14.0},
                          {"y1", 16 / 20.0},
                          {"r", true}}
                   : Json{{"x0", 4 / 20.0}, {"y0", 4 / 14.0}, {"x1", 16 / 20.0}, {"y1", 10 / 14.0}};
        // The quad is 120 x 60 units, or 60 x 30 window pixels, for a piece of 12 x 6. Each atlas
        // pixel is enlarged five times, which makes differences in filtering visible.
        Json record{{"uvRects", {uv}},
                    {"quads", {{{"x0", -60}, {"y0", -30}, {"x1", 60}, {"y1", 30}}}},
                    {"prims", {{{"uv", 1}, {"q", 1}}}},
                    {"sprites", {{{"base", 1}, {"size", 1}}}}};
        return flash::buildDeck(record, atlas(turned), "piece.fla");
    };
    auto drawn = [&](bool turned) {
        Screen screen;
        auto prop = std::make_shared<engine::Prop>();
        prop->setDeck(deck(turned));
        screen.layer->insertProp(prop);
        screen.draw();
        // Sampling every 2 units reads each window pixel once, 65 across and 35 down. The range
        // goes 4 units past the quad, so a piece that spills over its edge is seen too.
        std::vector<Uint32> pixels;
        for (int y = -34; y <= 34; y += 2)
            for (int x = -64; x <= 64; x += 2)
                pixels.push_back(screen.at(x, y));
        return pixels;
    };
    std::vector<Uint32> upright = drawn(false), turned = drawn(true);
    ASSERT_EQ(upright.size(), turned.size());
    int differ = 0;
    for (std::size_t i = 0; i < upright.size(); ++i)
        differ += upright[i] != turned[i];
    EXPECT_EQ(differ, 0);
    // The middle of the 2275 samples is number 1137, row 17 and column 32, which is world point
    // (0, 0). Without this check two empty drawings would count as equal.
    EXPECT_NE(upright[upright.size() / 2], 0u); // the piece was drawn at all
}

// Here each atlas pixel covers one window pixel, so the expected colour can be computed exactly
// and an error of a single pixel in any direction is caught.
TEST(FlashDeck, PiecesOfAPowerOfTwoAtlasPutEveryPixelInItsPlaceTurnedOrMirrored) {
    // A 39 x 39 image whose pixels all differ (a size whose turned pieces were
    // once drawn from one pixel up and left), at (8, 12) of a 64 x 64 atlas
    // (the sizes the exporter writes) with magenta all round it. Drawn at 2
    // units a pixel from window pixel (240, 160), every pixel of the image
    // lands on its own, with the background all round (none of the magenta).
    constexpr int kSide = 39, kLeft = 8, kTop = 12, kLast = kSide - 1;
    // Red and green reach at most 38 x 6 = 228, so they fit in a byte and give the pixel's
    // position. The constant blue keeps every image pixel different from the black background and
    // from magenta.
    auto colour = [](int x, int y) { return Uint32(x * 6) << 16 | Uint32(y * 6) << 8 | 0x80; };
    struct Case {
        const char* what;
        bool turned;  // stored a quarter turn clockwise
        bool mirrorX; // the quad's x0 > x1
        bool mirrorY; // its y0 > y1
    };
    const Case cases[] = {
        {"turned", true, false, false},
        {"turned, mirrored left to right", true, true, false},
        {"turned, mirrored top to bottom", true, false, true},
        {"upright, mirrored left to right", false, true, false},
    };
    for (const Case& c : cases) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        // Fills the whole atlas first, so a sample taken even one pixel outside the piece brings
        // in a colour the image does not have.
        SDL_FillRect(s, nullptr, 0xFFFF00FF);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // The same quarter turn within a square: pixel (0, 0) is stored at (38, 0), then
                // moved by the piece's place in the atlas.
                const int ax = c.turned ? kLast - y : x, ay = c.turned ? x : y;
                static_cast<Uint32*>(s->pixels)[(kTop + ay) * s->pitch / 4 + kLeft + ax] =
                    0xFF000000 | colour(x, y);
            }
        auto u = [](int px) { return px / 64.0; };
        // The image is square, so its rectangle is the same turned or upright. Dividing by 64 is
        // exact in binary, so 8/64 and 47/64 carry no rounding error into the drawing.
        Json uv{
            {"x0", u(kLeft)}, {"y0", u(kTop)}, {"x1", u(kLeft + kSide)}, {"y1", u(kTop + kSide)}};
        if (c.turned) uv["r"] = true;
        // Mirroring swaps the quad's ends: x0 becomes 78 and x1 becomes 78 - 78 = 0. Unmirrored,
        // they are 0 and 78, which is 39 window pixels at 2 units each.
        const int x0 = c.mirrorX ? 2 * kSide : 0, y0 = c.mirrorY ? 2 * kSide : 0;
        Json record{
            {"uvRects", {uv}},
            {"quads", {{{"x0", x0}, {"y0", y0}, {"x1", 2 * kSide - x0}, {"y1", 2 * kSide - y0}}}},
            {"prims", {{{"uv", 1}, {"q", 1}}}},
            {"sprites", {{{"base", 1}, {"size", 1}}}}};
        Screen screen;
        auto prop = std::make_shared<engine::Prop>();
        prop->setDeck(flash::buildDeck(record, engine::Texture::fromSurface(s, c.what), "p.fla"));
        screen.layer->insertProp(prop);
        screen.draw();
        // All wrong pixels are counted but only the first is described, so a failure gives one
        // readable message instead of hundreds.
        int wrong = 0;
        std::ostringstream first;
        for (int y = -2; y < kSide + 2; ++y)
            for (int x = -2; x < kSide + 2; ++x) {
                // The loops go two pixels beyond the image on all sides, and there the background
                // must show.
                const bool inside = x >= 0 && x < kSide && y >= 0 && y < kSide;
                const Uint32 got =
                    testing_support::pixelAt(screen.display.renderer(), 240 + x, 160 + y);
                // A mirrored axis is read from the other end: with mirrorX, window column 0 must
                // show image column 38.
                const Uint32 want =
                    inside ? colour(c.mirrorX ? kLast - x : x, c.mirrorY ? kLast - y : y) : 0;
                if (got == want) continue;
                if (wrong++ == 0)
                    first << "window pixel " << 240 + x << ", " << 160 + y << std::hex << ": got "
                          << got << ", want " << want;
            }
        EXPECT_EQ(wrong, 0) << c.what << ": " << first.str();
    }
}

// Follows the number of live texture objects while decks are built and released. The copy belongs
// to a pair of record and atlas object, and it lives as long as some deck uses it.
TEST(FlashDeck, DecksOfOneRecordOnOneAtlasShareTheUprightCopyOfTheirTurnedPieces) {
    auto textures = [] { return engine::objectHistogram()["texture"]; };
    Json data = engine::readDataFile(kPieces);
    auto atlas = engine::Texture::load(flash::atlasOf(data, kPieces));
    const Json& record = *flash::deckRecords(data, kPieces).at(0);
    // Taken after the first atlas is loaded, so that atlas is already part of the base count.
    const long before = textures();
    auto first = flash::buildDeck(record, atlas, kPieces);
    EXPECT_EQ(textures(), before + 1); // the upright copy
    auto second = flash::buildDeck(record, atlas, kPieces);
    EXPECT_EQ(textures(), before + 1);
    // The same image file loaded again is a separate atlas object, so the third deck cannot share
    // the first copy. The count rises by two: this atlas and its own upright copy.
    auto otherAtlas = engine::Texture::load(flash::atlasOf(data, kPieces));
    auto third = flash::buildDeck(record, otherAtlas, kPieces);
    EXPECT_EQ(textures(), before + 3);
    first.reset();
    second.reset();
    third.reset();
    // The first copy goes when both decks that share it are released. The atlas loaded second is
    // still held by its variable, so one extra texture remains.
    EXPECT_EQ(textures(), before + 1); // the second atlas
}

TEST(FlashDeck, AtlasIsLookedUpInTheDataFilesFolderAndAnimationsGiveTheirSpriteDeck) {
    Json sheet{{"texture", "a.png"}, {"1", Json::object()}};
    // The file's last path part is replaced by the texture name, and a path without a folder gives
    // the bare name.
    EXPECT_EQ(flash::atlasOf(sheet, "resources/menus/buttons.fla"), "resources/menus/a.png");
    EXPECT_EQ(flash::atlasOf(sheet, "resources/buttons.fla"), "resources/a.png");
    EXPECT_EQ(flash::atlasOf(sheet, "buttons.fla"), "a.png");
    Json anim = engine::readDataFile(kFrames);
    auto records = flash::deckRecords(anim, kFrames);
    ASSERT_EQ(records.size(), 1u);
    // Compares addresses: the record is the animation's own sprite deck inside the Json, not a
    // copy of it.
    EXPECT_EQ(records[0], &anim["spriteDeck"]);
    // Decks are numbered from 1 without gaps. With 3 missing, the entry under "4" is not returned,
    // so two records come back.
    Json two{{"texture", "a.png"}, {"1", Json::object()}, {"2", Json::object()}, {"4", {}}};
    EXPECT_EQ(flash::deckRecords(two, "x.fla").size(), 2u);
}

TEST(FlashDeck, BrokenDataGivesAClearErrorNamingTheFile) {
    const Json good = engine::readDataFile(kPieces)["1"];
    struct Case {
        const char* what;
        std::function<void(Json&)> breakIt;
        const char* expect;
    };
    // The edits use Json indices from 0 while the messages count from 1, so erasing from quads[3]
    // must be reported as entry 4. In the same way uv and q are numbers from 1, which makes 0 out
    // of range.
    const Case cases[] = {
        {"no quads", [](Json& d) { d.erase("quads"); }, "has no \"quads\""},
        {"list not a list", [](Json& d) { d["prims"] = 3; }, "\"prims\" is not a list"},
        {"uv out of range", [](Json& d) { d["prims"][0]["uv"] = 7; }, "uv 7 is not an atlas"},
        {"quad out of range", [](Json& d) { d["prims"][1]["q"] = 0; }, "q 0 is not a quad"},
        {"sprite past the prims", [](Json& d) { d["sprites"][0]["size"] = 9; }, "prims 1 to 9"},
        {"text for a number", [](Json& d) { d["uvRects"][0]["x0"] = "0"; },
         "\"x0\" is not a number"},
        {"corner missing", [](Json& d) { d["quads"][3].erase("v2"); },
         "quads entry 4 has no \"v2\""},
        {"fraction as index", [](Json& d) { d["prims"][0]["q"] = 1.5; }, "not a whole number"},
    };
    for (const Case& c : cases) {
        // Starting again from a good record gives each case exactly one fault, so the message can
        // only be about that one.
        Json broken = good;
        c.breakIt(broken);
        // The atlas pointer is null, so these errors have to be raised from the record's contents
        // before a texture is needed.
        std::string message = errorOf([&] { flash::buildDeck(broken, nullptr, "res/x.fla"); });
        EXPECT_NE(message.find("\"res/x.fla\""), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(c.expect), std::string::npos) << c.what << ": " << message;
    }
    // Three wrong shapes for a whole file: an array in place of an object, a sheet with a texture
    // but no numbered deck, and a deck without a texture name.
    EXPECT_NE(errorOf([] { flash::deckRecords(Json::array(), "res/y.fla"); }).find("res/y.fla"),
              std::string::npos);
    EXPECT_NE(errorOf([] {
                  flash::deckRecords(Json{{"texture", "t"}}, "res/y.fla");
              }).find("no deck"),
              std::string::npos);
    EXPECT_NE(errorOf([] {
                  flash::atlasOf(Json{{"1", 1}}, "res/z.fla");
              }).find("res/z.fla"),
              std::string::npos);
}

TEST(FlashDeck, NumbersBeyondAnyCountAreRefusedNotConverted) {
    Json broken = engine::readDataFile(kPieces)["1"];
    // 4294967297 is 2^32 + 1 and would turn into a plausible 1 if cut to 32 bits. Converting a
    // double outside the range of int is undefined in C++, so the range has to be checked before
    // the conversion.
    for (double huge : {1e12, -1e12, 4294967297.0}) {
        broken["sprites"][0]["size"] = huge;
        std::string message = errorOf([&] { flash::buildDeck(broken, nullptr, "res/x.fla"); });
        EXPECT_NE(message.find("sprites entry 1: \"size\" is not a whole number"),
                  std::string::npos)
            << huge << ": " << message;
    }
}

// A frame's start divided by the rate gives its key time, so start 5 at 10 fps is 0.5. The curve
// has one key more than there are frames, for the end of the last frame.
TEST(FlashFrames, KeysFollowTheTimelineFromZeroWithAClosingKey) {
    const Json anim = engine::readDataFile(kFrames);
    // Frames start 0, 1, 5, 6, 8 at 10 fps, ids -1, 1, 2, 3, -1.
    auto all = flash::buildFrameCurve(anim, kFrames);
    ASSERT_EQ(all.curve->size(), 6);
    // The last frame starts at 0.8, and the closing key follows one step later at 0.9 with the
    // same id, -1.
    const double times[] = {0, 0.1, 0.5, 0.6, 0.8, 0.9};
    const double ids[] = {-1, 1, 2, 3, -1, -1};
    for (int k = 1; k <= 6; ++k) {
        EXPECT_NEAR(all.curve->key(k).time, times[k - 1], 1e-12) << k;
        EXPECT_EQ(all.curve->key(k).value, ids[k - 1]) << k;
        EXPECT_EQ(all.curve->key(k).mode, engine::Ease::Flat);
    }
    EXPECT_EQ(all.spanStart, 0);
    // The span ends at the last frame's own key, not at the closing key.
    EXPECT_NEAR(all.spanEnd, 0.8, 1e-12);
    // Flat keys hold their value until the next one. A straight line from 1 at 0.1 to 2 at 0.5
    // would give 1.875 here.
    EXPECT_EQ(all.curve->valueAt(0.45), 1); // frame 2 shows for four steps

    // Frames 2 to 4 start at 1, 5 and 6. Subtracting the first start gives 0, 4 and 5, hence keys
    // at 0, 0.4 and 0.5, and the closing key at 0.6 repeats frame 4's id 3.
    auto middle = flash::buildFrameCurve(anim, kFrames, 2, 4);
    ASSERT_EQ(middle.curve->size(), 4);
    EXPECT_EQ(middle.curve->key(1).time, 0); // the range starts at 0 whatever its first start
    EXPECT_NEAR(middle.curve->key(2).time, 0.4, 1e-12);
    EXPECT_NEAR(middle.spanEnd, 0.5, 1e-12);
    EXPECT_NEAR(middle.curve->key(4).time, 0.6, 1e-12);
    EXPECT_EQ(middle.curve->key(4).value, 3);

    // A single frame still gets its closing key, but its span has no length because it starts and
    // ends on the same frame.
    auto one = flash::buildFrameCurve(anim, kFrames, 5, 5);
    EXPECT_EQ(one.spanStart, 0);
    EXPECT_EQ(one.spanEnd, 0);
    EXPECT_EQ(one.curve->size(), 2);
}

TEST(FlashFrames, OutOfRangeFramesAndSheetsGiveTheirMessages) {
    const Json anim = engine::readDataFile(kFrames);
    const std::string file = "resources/x.fla";
    // These texts are compared in full, so a change of wording or punctuation in the messages
    // breaks the test.
    EXPECT_EQ(errorOf([&] { flash::buildFrameCurve(anim, file, 0); }),
              "frame 0 not found. for file \"resources/x.fla\", startFrame must be between 1 "
              "and 5, inclusive.");
    EXPECT_EQ(errorOf([&] { flash::buildFrameCurve(anim, file, 1, 6); }),
              "frame 6 not found. for file \"resources/x.fla\", endFrame must be between 1 and "
              "5, inclusive.");
    // Both ends are out of range and the start is reported, so it is checked first. The first 8
    // characters are enough to show which frame is named.
    EXPECT_EQ(errorOf([&] { flash::buildFrameCurve(anim, file, 7, 9); }).substr(0, 8), "frame 7 ");
    // The pieces file is a sheet of decks rather than an animation, and it is refused with a
    // message of its own.
    EXPECT_EQ(errorOf([&] { flash::buildFrameCurve(engine::readDataFile(kPieces), file); }),
              "it looks like you imported a non anim file.");
    Json badFrames = anim;
    badFrames["frames"][2].erase("id");
    EXPECT_NE(errorOf([&] { flash::buildFrameCurve(badFrames, file); }).find("frames entry 3"),
              std::string::npos);
    Json backwards = anim;
    // Frame 3 starts at 5, so a start of 2 for frame 4 runs backwards in time. The error names the
    // later entry, counted from 1.
    backwards["frames"][3]["start"] = 2;
    EXPECT_NE(errorOf([&] { flash::buildFrameCurve(backwards, file); }).find("frames entry 4"),
              std::string::npos);
}

} // namespace flashDeckTest
