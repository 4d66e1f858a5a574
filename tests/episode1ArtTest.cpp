// The first episode's question art as the build exports it, read through the
// game's reader: path, form, atlas, header, frame list and counts of each of
// the twelve files, the frame ranges and stills the questions load, and the
// make-up that keeps each question fair (the lights a question counts, the
// birds, the leftmost cart, the door that swings shut, the characters'
// heights). The plain pictures beside them load at the sizes their users give.
// Strips of every fourth frame of each played range go to the build folder's
// strips/, and mock question screens to its mocks/, for review.
#include "common/libs/flash.h"
#include "common/objects/sandbox.h"
#include "engine/animCurve.h"
#include "engine/dataFile.h"
#include "engine/display.h"
#include "engine/layer.h"
#include "engine/orthoCamera.h"
#include "engine/prop.h"
#include "engine/renderTable.h"
#include "engine/texture.h"

#include <SDL_image.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>
#include <vector>

namespace episode1ArtTest {

using namespace nimbo;

namespace fs = std::filesystem;
const fs::path WORK = NIMBO_WORK_DIR;

struct Count {
    int value = -1; // -1: the art's own
    bool atLeast = false;
};
constexpr Count exact(int n) {
    return {n, false};
}
constexpr Count atLeast(int n) {
    return {n, true};
}
constexpr Count own() {
    return {};
}

struct FileCase {
    const char* name; // under resources/episode1/
    int fps;          // 0 for a sheet
    Count frames, sprites, uvRects, quads, prims;
    bool oneFramePerSprite; // frame n has start n - 1 and id n
};

const std::vector<FileCase>& files() {
    static const std::vector<FileCase> all = {
        {"AppleStand", 15, atLeast(187), atLeast(190), atLeast(22), own(), own(), false},
        {"BumperCars", 24, exact(9), exact(9), exact(6), exact(12), exact(27), true},
        {"DropTower", 24, atLeast(80), atLeast(5), exact(34), own(), own(), false},
        {"HowManyBirds", 0, own(), atLeast(7), exact(9), atLeast(18), own(), false},
        {"LeftmostCart", 0, own(), atLeast(12), exact(22), own(), own(), false},
        {"RideForLine", 15, atLeast(290), atLeast(57), atLeast(21), own(), own(), false},
        {"RollerCoaster-GreenLight", 0, own(), atLeast(33), atLeast(22), own(), own(), false},
        {"ShootingGallery", 0, own(), exact(21), exact(21), exact(38), exact(58), false},
        {"TopGreenLight", 0, own(), atLeast(13), exact(9), exact(29), own(), false},
        {"fishbowl", 15, exact(50), atLeast(50), exact(34), own(), own(), true},
        {"fishbowl_rotate", 15, exact(32), atLeast(32), exact(22), own(), own(), true},
        {"monkey", 15, atLeast(93), atLeast(232), exact(43), own(), own(), false},
    };
    return all;
}

// The frame ranges the questions play.
struct Range {
    const char* name;
    int from, to;
};
const std::vector<Range>& playedRanges() {
    static const std::vector<Range> all = {
        {"AppleStand", 1, 61},      {"AppleStand", 63, 122},   {"AppleStand", 124, 150},
        {"AppleStand", 151, 187},   {"BumperCars", 1, 9},      {"DropTower", 5, 80},
        {"RideForLine", 2, 28},     {"RideForLine", 29, 55},   {"RideForLine", 58, 194},
        {"RideForLine", 195, 236},  {"RideForLine", 237, 290}, {"fishbowl", 1, 50},
        {"fishbowl_rotate", 3, 30}, {"monkey", 4, 38},         {"monkey", 42, 55},
        {"monkey", 81, 93},
    };
    return all;
}

std::string pathOf(const std::string& name) {
    return "resources/episode1/" + name + ".fla";
}

Json load(const std::string& name) {
    return engine::readDataFile(WORK / pathOf(name));
}

const Json& deckOf(const Json& data) {
    return data.contains("fps") ? data["spriteDeck"] : data["1"];
}

void expectCount(size_t actual, Count count, const std::string& what) {
    if (count.value < 0) return;
    if (count.atLeast)
        EXPECT_GE(int(actual), count.value) << what;
    else
        EXPECT_EQ(int(actual), count.value) << what;
}

struct Box {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    void add(double x, double y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    void add(const Box& b) {
        add(b.x0, b.y0);
        add(b.x1, b.y1);
    }
    bool contains(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    double cx() const { return (x0 + x1) / 2; }
    double cy() const { return (y0 + y1) / 2; }
};

// The stage box of a quad (y down, as the data writes it).
Box boxOf(const Json& q) {
    Box box;
    if (q.contains("v0")) {
        for (const char* v : {"v0", "v1", "v2", "v3"})
            box.add(double(q[v]["x"]), double(q[v]["y"]));
    } else {
        box.add(double(q["x0"]), double(q["y0"]));
        box.add(double(q["x1"]), double(q["y1"]));
    }
    return box;
}

struct Prim {
    int uv;
    Box box;
};

std::vector<Prim> primsOf(const Json& deck, int sprite) {
    const Json& s = deck["sprites"][sprite - 1];
    std::vector<Prim> prims;
    for (int p = s["base"]; p < int(s["base"]) + int(s["size"]); ++p) {
        const Json& prim = deck["prims"][p - 1];
        prims.push_back({prim["uv"], boxOf(deck["quads"][int(prim["q"]) - 1])});
    }
    return prims;
}

Box spriteBox(const Json& deck, int sprite) {
    Box box;
    for (const Prim& prim : primsOf(deck, sprite))
        box.add(prim.box);
    return box;
}

// The box of the largest picture of a sprite.
Box largestPicture(const Json& deck, int sprite) {
    auto prims = primsOf(deck, sprite);
    return std::max_element(prims.begin(), prims.end(),
                            [](const Prim& a, const Prim& b) {
                                return (a.box.x1 - a.box.x0) * (a.box.y1 - a.box.y0) <
                                       (b.box.x1 - b.box.x0) * (b.box.y1 - b.box.y0);
                            })
        ->box;
}

// The colour at the centre of atlas rectangle `uv` of a file: {r, g, b}.
std::array<int, 3> atlasColour(const std::string& name, const Json& data, int uv) {
    fs::path atlas = (WORK / pathOf(name)).parent_path() / std::string(data["texture"]);
    SDL_Surface* loaded = IMG_Load(atlas.c_str());
    EXPECT_NE(loaded, nullptr) << atlas;
    if (!loaded) return {0, 0, 0};
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const Json& r = deckOf(data)["uvRects"][uv - 1];
    int x = int((double(r["x0"]) + double(r["x1"])) / 2 * image->w);
    int y = int((double(r["y0"]) + double(r["y1"])) / 2 * image->h);
    const Uint8* p = static_cast<const Uint8*>(image->pixels) + y * image->pitch + 4 * x;
    std::array<int, 3> colour = {p[0], p[1], p[2]};
    SDL_FreeSurface(image);
    return colour;
}

bool isGreen(std::array<int, 3> c) {
    return c[1] > c[0] + 60 && c[1] > c[2] + 60;
}

TEST(Episode1Art, EveryFileHasItsPathFormAtlasHeaderFramesAndCounts) {
    for (const FileCase& file : files()) {
        SCOPED_TRACE(file.name);
        Json data = load(file.name);
        EXPECT_EQ(data["texture"], std::string(file.name) + ".fla.png");
        ASSERT_EQ(data.contains("fps"), file.fps != 0);
        const Json& deck = deckOf(data);
        if (file.fps) {
            EXPECT_EQ(data["fps"], file.fps);
            EXPECT_EQ(data["width"], 960);
            EXPECT_EQ(data["height"], 640);
            EXPECT_EQ(data["name"], "Scene 1");
            const Json& frames = data["frames"];
            EXPECT_EQ(data["length"], frames.size());
            expectCount(frames.size(), file.frames, "frames");
            for (size_t i = 0; i < frames.size(); ++i) {
                EXPECT_EQ(frames[i]["start"], i) << "frame " << i + 1;
                int id = frames[i]["id"];
                EXPECT_TRUE(id == -1 || (id >= 1 && id <= int(deck["sprites"].size())));
                if (file.oneFramePerSprite) {
                    EXPECT_EQ(id, int(i) + 1) << "frame " << i + 1;
                }
            }
        } else {
            EXPECT_FALSE(data.contains("2")) << "a sheet holds one deck";
        }
        expectCount(deck["sprites"].size(), file.sprites, "sprites");
        expectCount(deck["uvRects"].size(), file.uvRects, "uvRects");
        expectCount(deck["quads"].size(), file.quads, "quads");
        expectCount(deck["prims"].size(), file.prims, "prims");

        // The reader builds the deck on the atlas beside the data file.
        std::string path = (WORK / pathOf(file.name)).string();
        auto texture = engine::Texture::load(flash::atlasOf(data, path));
        auto built = flash::buildDeck(*flash::deckRecords(data, path).at(0), texture, path);
        EXPECT_EQ(built->spriteCount(), int(deck["sprites"].size()));
    }
}

TEST(Episode1Art, TheRangesAndStillsTheQuestionsLoad) {
    for (const Range& r : playedRanges()) {
        SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.from) + "-" +
                     std::to_string(r.to));
        Json data = load(r.name);
        auto range = flash::buildFrameCurve(data, pathOf(r.name), r.from, r.to);
        ASSERT_TRUE(range.curve);
        EXPECT_EQ(range.curve->size(), r.to - r.from + 2);
        // Every frame of a played range shows a picture.
        for (int f = r.from; f <= r.to; ++f)
            EXPECT_NE(data["frames"][f - 1]["id"], -1) << "frame " << f;
    }
    // A still shown before its range starts is that range's first picture.
    for (auto [name, frame] :
         {std::pair{"AppleStand", 124}, {"AppleStand", 151}, {"DropTower", 5}, {"monkey", 4}}) {
        EXPECT_EQ(load(name)["frames"][frame - 1]["id"], frame) << name << " " << frame;
    }
    // The door ends shut: the whole animation ends on sprite 9 at 9 frames of 24 a second.
    Json cars = load("BumperCars");
    auto shut = flash::buildFrameCurve(cars, pathOf("BumperCars"));
    EXPECT_EQ(shut.curve->valueAt(shut.spanEnd), 9);
    EXPECT_NEAR(shut.spanEnd, 8.0 / 24, 1e-9);
    // The pink turtle's range is the apple question's time limit: 60 steps at 15 a second.
    auto pink = flash::buildFrameCurve(load("AppleStand"), pathOf("AppleStand"), 1, 61);
    EXPECT_NEAR(pink.spanEnd, 4.0, 1e-9);
}

TEST(Episode1Art, LightsThatQuestionsCountShowExactlyWhatTheyAsk) {
    // Shooting gallery: sprite 4 + k lights the first k of five, from the left;
    // a lit light is a larger picture at the same place.
    Json gallery = load("ShootingGallery");
    const Json& gDeck = deckOf(gallery);
    const std::vector<int> primCounts = {2, 1, 2, 5, 5, 5, 5, 5, 5, 9, 1,
                                         1, 1, 1, 1, 1, 1, 1, 2, 3, 1};
    for (int s = 1; s <= 21; ++s)
        EXPECT_EQ(primsOf(gDeck, s).size(), size_t(primCounts[s - 1])) << "sprite " << s;
    int unlit = primsOf(gDeck, 4)[0].uv;
    for (int k = 0; k <= 5; ++k) {
        auto lights = primsOf(gDeck, 4 + k);
        std::sort(lights.begin(), lights.end(),
                  [](const Prim& a, const Prim& b) { return a.box.cx() < b.box.cx(); });
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(lights[i].uv != unlit, i < k) << "k " << k << ", light " << i + 1;
            EXPECT_NEAR(lights[i].box.cx(), primsOf(gDeck, 4)[i].box.cx(), 1) << k;
        }
    }

    // The striker: sprite 1 + k shows k of its ten bulbs lit from the bottom;
    // the eighth is the top green one: green, no green above it, and the
    // highest lit only in sprite 9.
    Json striker = load("TopGreenLight");
    const Json& sDeck = deckOf(striker);
    auto bulbsOf = [&](int sprite) {
        std::vector<Prim> bulbs;
        Box first = primsOf(sDeck, 1)[1].box;
        for (const Prim& p : primsOf(sDeck, sprite))
            if (std::abs((p.box.x1 - p.box.x0) - (first.x1 - first.x0)) < 0.5 &&
                std::abs(p.box.cx() - first.cx()) < 0.5)
                bulbs.push_back(p);
        std::sort(bulbs.begin(), bulbs.end(), // bottom first (y down)
                  [](const Prim& a, const Prim& b) { return a.box.cy() > b.box.cy(); });
        return bulbs;
    };
    int off = bulbsOf(1).at(0).uv;
    for (int k = 0; k <= 10; ++k) {
        auto bulbs = bulbsOf(1 + k);
        ASSERT_EQ(bulbs.size(), 10u) << "sprite " << 1 + k;
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(bulbs[i].uv != off, i < k) << "sprite " << 1 + k << ", light " << i + 1;
        bool topGreenHighest =
            k == 8 && isGreen(atlasColour("TopGreenLight", striker, bulbs[7].uv));
        EXPECT_EQ(topGreenHighest, 1 + k == 9) << "sprite " << 1 + k;
    }
    auto all = bulbsOf(11);
    EXPECT_FALSE(isGreen(atlasColour("TopGreenLight", striker, all[8].uv)));
    EXPECT_FALSE(isGreen(atlasColour("TopGreenLight", striker, all[9].uv)));

    // The coaster's strip: sprite 4 + n lights light n alone; it is green
    // exactly for n from 11 to 14, and light n lies left of light n + 1.
    Json coaster = load("RollerCoaster-GreenLight");
    const Json& cDeck = deckOf(coaster);
    EXPECT_EQ(primsOf(cDeck, 4).size(), 1u);
    double lastX = -1e9;
    for (int n = 1; n <= 24; ++n) {
        auto prims = primsOf(cDeck, 4 + n);
        ASSERT_EQ(prims.size(), 2u);
        EXPECT_EQ(isGreen(atlasColour("RollerCoaster-GreenLight", coaster, prims[1].uv)),
                  n >= 11 && n <= 14)
            << "light " << n;
        EXPECT_GT(prims[1].box.cx(), lastX);
        lastX = prims[1].box.cx();
    }
}

TEST(Episode1Art, PicturesFitHowTheirQuestionsPlaceTurnAndTouchThem) {
    // Five birds are seen: the two bird props and three birds on the carts
    // that turn past the top (2 and 4); the empty cart carries none.
    Json birds = load("HowManyBirds");
    const Json& bDeck = deckOf(birds);
    int bird = primsOf(bDeck, 5).at(0).uv;
    auto birdsOn = [&](int sprite) {
        auto prims = primsOf(bDeck, sprite);
        return std::count_if(prims.begin(), prims.end(),
                             [&](const Prim& p) { return p.uv == bird; });
    };
    EXPECT_EQ(birdsOn(1), 0);
    EXPECT_EQ(birdsOn(2) + birdsOn(4) + birdsOn(7) + 2, 5);
    // Carts hang from their origin, the wheel turns about its centre.
    for (int cart : {1, 2, 3, 4})
        EXPECT_GT(spriteBox(bDeck, cart).cy(), 0) << "cart " << cart << " hangs below its hook";
    Box wheel = spriteBox(bDeck, 7);
    EXPECT_NEAR(wheel.cx(), 0, 2);
    EXPECT_NEAR(wheel.cy(), 0, 2);
    EXPECT_GT(wheel.x1, 600) << "the carts sit on its rim, 585 to 670 from the hub";

    // The cart on the ground lies left of every wheel cart at every turn of
    // the wheel: carts at 170 from the hub in a group of scale 1.2, at 0.75.
    Json ride = load("LeftmostCart");
    const Json& rDeck = deckOf(ride);
    double reach = 0;
    for (int cart : {2, 3, 4, 5, 6, 7}) {
        Box b = spriteBox(rDeck, cart);
        reach = std::max(reach, 1.2 * (170 + 0.75 * std::max(std::abs(b.x0), std::abs(b.x1))));
    }
    EXPECT_LT(spriteBox(rDeck, 1).x1, -reach);
    EXPECT_NEAR(spriteBox(rDeck, 9).cx(), 0, 2);

    // The bumper car's door swings down into its frame, sprite by sprite.
    Json cars = load("BumperCars");
    const Json& carDeck = deckOf(cars);
    double lastY = -1e9;
    for (int s = 1; s <= 9; ++s) {
        auto prims = primsOf(carDeck, s);
        ASSERT_EQ(prims.size(), 3u);
        EXPECT_EQ(int(carDeck["sprites"][s - 1]["base"]), 3 * s - 2);
        EXPECT_EQ(prims[0].uv, primsOf(carDeck, 1)[0].uv) << "one car body";
        EXPECT_GT(prims[1].box.cy(), lastY) << "sprite " << s;
        lastY = prims[1].box.cy();
    }
    EXPECT_NE(primsOf(carDeck, 1)[1].uv, primsOf(carDeck, 9)[1].uv) << "open and shut differ";

    // The turning bowl: bowl, wheel and water centred on the props' origin;
    // the swimming fish stay inside the bowl and below the water's surface.
    Json bowl = load("fishbowl_rotate");
    const Json& bowlDeck = deckOf(bowl);
    for (int s : {2, 32}) {
        EXPECT_NEAR(spriteBox(bowlDeck, s).cx(), 0, 2) << s;
        EXPECT_NEAR(spriteBox(bowlDeck, s).cy(), 0, 2) << s;
    }
    for (int s = 3; s <= 30; ++s) {
        Box fish = spriteBox(bowlDeck, s);
        EXPECT_GT(fish.y0, 0) << "sprite " << s;
        EXPECT_LT(std::hypot(std::max(std::abs(fish.x0), std::abs(fish.x1)), fish.y1), 196)
            << "sprite " << s;
    }

    // The floating monkey's head holds still over frames 4 to 38, so his eye
    // props (sprites 38 and 39) stay on it.
    Json monkey = load("monkey");
    const Json& mDeck = deckOf(monkey);
    const Json& frames = monkey["frames"];
    Box head = largestPicture(mDeck, 4);
    for (int f = 4; f <= 38; ++f) {
        auto prims = primsOf(mDeck, frames[f - 1]["id"]);
        EXPECT_TRUE(std::any_of(prims.begin(), prims.end(),
                                [&](const Prim& p) {
                                    return std::abs(p.box.x0 - head.x0) < 0.01 &&
                                           std::abs(p.box.y0 - head.y0) < 0.01;
                                }))
            << "frame " << f;
    }
    for (int eye : {38, 39}) {
        Box e = spriteBox(mDeck, eye);
        EXPECT_TRUE(head.contains(e.cx(), e.cy())) << "eye " << eye;
    }

    // The apple to touch lies under the question's 60-unit touch area at
    // (-45, 35), and the turtles where the test player touches them.
    Json stand = load("AppleStand");
    const Json& aDeck = deckOf(stand);
    auto apple = primsOf(aDeck, 124);
    EXPECT_TRUE(std::any_of(apple.begin(), apple.end(), [](const Prim& p) {
        return std::abs(p.box.cx() + 45) < 10 && std::abs(p.box.cy() + 35) < 10 &&
               p.box.x1 - p.box.x0 < 60;
    }));
    for (int s = 124; s <= 150; ++s)
        EXPECT_TRUE(spriteBox(aDeck, s).contains(100, 100)) << "green turtle, sprite " << s;
    for (int s = 1; s <= 61; ++s)
        EXPECT_TRUE(spriteBox(aDeck, s).contains(100, 250)) << "pink turtle, sprite " << s;
}

TEST(Episode1Art, TheLineForTheRideShowsWhoIsTallest) {
    // All stand on one ground line; the giraffe is taller than the post's
    // top bar, the girl turtle the tallest under it, then the monkey, then
    // the ladybug under the lowest height that may ride.
    Json ride = load("RideForLine");
    const Json& deck = deckOf(ride);
    // A character's top: the top of the largest picture of its sprite (a
    // floating note or a shadow does not count).
    auto top = [&](int sprite) { return largestPicture(deck, sprite).y0; };
    double ground = spriteBox(deck, 57).y1;
    for (int s : {30, 100, 240})
        EXPECT_NEAR(spriteBox(deck, s).y1, ground, 12) << "sprite " << s;
    double giraffe = top(57), girl = 1e9, monkey = 1e9, ladybug = 1e9;
    for (int s = 237; s <= 290; ++s)
        girl = std::min(girl, top(s));
    for (int s = 58; s <= 194; ++s)
        monkey = std::min(monkey, top(s));
    for (int s = 29; s <= 55; ++s)
        ladybug = std::min(ladybug, top(s));
    EXPECT_LT(giraffe, girl - 100);
    EXPECT_LT(girl, monkey - 30);
    EXPECT_LT(monkey, ladybug - 30);
}

TEST(Episode1Art, BackgroundsAndThePhotoLoadAtTheirSizes) {
    for (auto [file, w, h] : {std::tuple{"Br.Carnival.2.png", 960, 640},
                              {"Br.Carnival.3.png", 960, 640},
                              {"Br.Field.3.png", 960, 640},
                              {"CarnivalBrBlur.png", 960, 640},
                              {"Turtles-Polaroid.png", 512, 512}}) {
        fs::path path = WORK / "resources/episode1" / file;
        SDL_Surface* image = IMG_Load(path.c_str());
        ASSERT_NE(image, nullptr) << path;
        EXPECT_EQ(image->w, w) << file;
        EXPECT_EQ(image->h, h) << file;
        SDL_FreeSurface(image);
    }
}

// What each question of the episode lists as the files it loads (decoded
// ahead while its scene loads) is there: every image, and every data file with
// the atlas named after it, which is what is decoded for it.
TEST(Episode1Art, TheFilesEachQuestionListsAreThereWithTheirAtlases) {
    Json episode = engine::readDataFile(WORK / "episodes/episode1");
    int questions = 0;
    for (const Json& scene : episode["scenes"])
        for (const Json& slot : scene["questions"]) {
            const std::string script = slot["file"].get<std::string>();
            const std::vector<std::string>& files = scriptFiles(script);
            EXPECT_FALSE(files.empty()) << script;
            ++questions;
            for (const std::string& file : files) {
                SCOPED_TRACE(script + ": " + file);
                ASSERT_TRUE(fs::is_regular_file(WORK / file));
                if (file.ends_with(".png")) continue;
                Json data = engine::readDataFile(WORK / file);
                EXPECT_EQ(flash::atlasOf(data, (WORK / file).string()),
                          (WORK / (file + ".png")).string());
            }
        }
    EXPECT_EQ(questions, 25);
}

// Draws every fourth frame of a range, each on a stage of its own at 3/8
// size, four to a row, into one strip image for review.
void drawStrip(const std::string& name, int from, int to, const std::string& out) {
    Json data = load(name);
    std::string path = (WORK / pathOf(name)).string();
    auto texture = engine::Texture::load(flash::atlasOf(data, path));
    auto deck = flash::buildDeck(*flash::deckRecords(data, path).at(0), texture, path);
    std::vector<int> sprites;
    for (int f = from; f <= to; f += 4)
        sprites.push_back(data["frames"][f - 1]["id"]);
    int cols = std::min<int>(4, int(sprites.size())), rows = (int(sprites.size()) + 3) / 4;
    engine::Display display;
    display.open("strip", cols * 360, rows * 240, true);
    auto viewport = std::make_shared<engine::Viewport>();
    viewport->setSize(0, 0, cols * 360, rows * 240);
    viewport->setScale(cols * 960, rows * 640);
    auto layer = std::make_shared<engine::Layer>();
    layer->setViewport(viewport);
    for (size_t i = 0; i < sprites.size(); ++i) {
        auto prop = std::make_shared<engine::Prop>();
        prop->setDeck(deck);
        prop->setIndex(sprites[i]);
        prop->setLoc((int(i % 4) - (cols - 1) / 2.0) * 960, ((rows - 1) / 2.0 - int(i / 4)) * 640);
        layer->insertProp(prop);
    }
    display.clear();
    engine::RenderTable table;
    table.setLayers({layer});
    table.draw(display.renderer());
    fs::create_directories(WORK / "strips");
    display.saveScreenshot((WORK / "strips" / out).string());
}

TEST(Episode1Art, EveryPlayedRangeMovesAndIsDrawnAsAStrip) {
    for (const Range& r : playedRanges()) {
        std::string label =
            std::string(r.name) + "_" + std::to_string(r.from) + "-" + std::to_string(r.to);
        SCOPED_TRACE(label);
        // Real motion, not one still repeated: most neighbouring frames differ
        // in where their pieces lie.
        Json data = load(r.name);
        const Json& deck = deckOf(data);
        int changes = 0;
        for (int f = r.from; f < r.to; ++f) {
            auto a = primsOf(deck, data["frames"][f - 1]["id"]);
            auto b = primsOf(deck, data["frames"][f]["id"]);
            bool same = a.size() == b.size() &&
                        std::equal(a.begin(), a.end(), b.begin(), [](const Prim& p, const Prim& q) {
                            return p.uv == q.uv && std::abs(p.box.x0 - q.box.x0) < 0.01 &&
                                   std::abs(p.box.y0 - q.box.y0) < 0.01 &&
                                   std::abs(p.box.x1 - q.box.x1) < 0.01;
                        });
            changes += !same;
        }
        EXPECT_GE(changes, (r.to - r.from) * 3 / 4);
        drawStrip(r.name, r.from, r.to, label + ".png");
        EXPECT_TRUE(fs::exists(WORK / "strips" / (label + ".png")));
    }
}

// A 960 x 640 offscreen screen of the 960 x 640 world, for mock question
// screens: the pictures and sprites placed as the questions place them.
struct MockScreen {
    engine::Display display;
    std::shared_ptr<engine::Viewport> viewport = std::make_shared<engine::Viewport>();
    std::shared_ptr<engine::Layer> layer = std::make_shared<engine::Layer>();
    std::map<std::string, std::shared_ptr<engine::AnimDeck>> decks;
    MockScreen() {
        display.open("mock", 960, 640, true);
        viewport->setSize(0, 0, 960, 640);
        viewport->setScale(960, 640);
        layer->setViewport(viewport);
    }
    std::shared_ptr<engine::Prop> place(std::shared_ptr<engine::Deck> deck, int index, double x,
                                        double y, double sx, double sy, double rot) {
        auto prop = std::make_shared<engine::Prop>();
        prop->setDeck(std::move(deck));
        prop->setIndex(index);
        prop->setLoc(x, y);
        prop->setScl(sx, sy);
        prop->setRot(rot);
        prop->setPriority(int(layer->props().size()) + 1);
        layer->insertProp(prop);
        return prop;
    }
    void picture(const std::string& file, double x = 0, double y = 0, double w = 960,
                 double h = 640, double rot = 0) {
        auto deck = std::make_shared<engine::QuadDeck>(
            engine::Texture::load((WORK / "resources/episode1" / file).string()), engine::Quad{});
        deck->setRect({-w / 2, -h / 2, w / 2, h / 2});
        place(deck, 1, x, y, 1, 1, rot);
    }
    void sprite(const std::string& name, int index, double x = 0, double y = 0, double s = 1,
                double rot = 0, double sy = 0) {
        if (!decks.count(name)) {
            std::string path = (WORK / pathOf(name)).string();
            Json data = load(name);
            decks[name] = flash::buildDeck(*flash::deckRecords(data, path).at(0),
                                           engine::Texture::load(flash::atlasOf(data, path)), path);
        }
        place(decks[name], index, x, y, s, sy ? sy : s, rot);
    }
    void save(const std::string& name) {
        display.clear();
        engine::RenderTable table;
        table.setLayers({layer});
        table.draw(display.renderer());
        fs::create_directories(WORK / "mocks");
        display.saveScreenshot((WORK / "mocks" / name).string());
    }
    std::array<int, 3> at(double x, double y) const {
        engine::Vec2 w = layer->worldToWnd({x, y});
        Uint8 px[4] = {};
        SDL_Rect r{int(w.x), int(w.y), 1, 1};
        SDL_RenderReadPixels(display.renderer(), &r, SDL_PIXELFORMAT_ABGR8888, px, 4);
        return {px[0], px[1], px[2]};
    }
};

TEST(Episode1Art, MockQuestionScreensShowTheArtWhereTheQuestionsPutIt) {
    {
        // The line for the ride, seen after the camera's pan.
        MockScreen s;
        s.picture("Br.Carnival.2.png");
        s.sprite("RideForLine", 56);
        s.sprite("RideForLine", 57);
        s.sprite("RideForLine", 29);
        s.sprite("RideForLine", 58);
        s.sprite("RideForLine", 237);
        s.sprite("RideForLine", 2, -100, 0);
        s.save("ride.png");
        EXPECT_NE(s.at(-470, 310), (std::array<int, 3>{0, 0, 0})) << "the background fills";
    }
    {
        // The drop tower with the cart in place at the top of its rise.
        MockScreen s;
        s.picture("Br.Carnival.2.png", 0, -300);
        s.sprite("DropTower", 4, 0, -20);
        s.sprite("DropTower", 1, 0, 50);
        s.save("dropTower.png");
    }
    {
        // The shooting gallery in play, a duck and a fish on the conveyors.
        MockScreen s;
        s.picture("Br.Carnival.2.png", 0, 50, 1152, 768);
        for (int sprite : {17, 11, 12, 13, 20})
            s.sprite("ShootingGallery", sprite);
        s.sprite("ShootingGallery", 15, -200, 159);
        s.sprite("ShootingGallery", 14, 100, 7, -1, 0, 1);
        s.sprite("ShootingGallery", 14, 300, -136);
        for (int sprite : {10, 1, 19})
            s.sprite("ShootingGallery", sprite);
        s.sprite("ShootingGallery", 16, 0, -220, 1.3);
        s.save("gallery.png");
        // And before the curtain opens, seen through the question's camera.
        MockScreen c;
        auto camera = std::make_shared<engine::OrthoCamera>();
        camera->setLoc(0, 230);
        camera->setScl(1.75, 1.75);
        c.layer->setCamera(camera);
        for (int sprite : {17, 11, 12, 13, 3, 2, 20, 10, 7, 1, 19})
            c.sprite("ShootingGallery", sprite);
        c.sprite("ShootingGallery", 18, 0, -272, 1.75);
        c.save("galleryCurtain.png");
    }
    {
        // The roller coaster, the car waiting on the rail, light 12 lit.
        MockScreen s;
        s.picture("Br.Carnival.2.png");
        s.sprite("RollerCoaster-GreenLight", 33);
        s.sprite("RollerCoaster-GreenLight", 32, -400, -95, 1.3);
        s.sprite("RollerCoaster-GreenLight", 30);
        s.sprite("RollerCoaster-GreenLight", 29, 0, 230);
        s.sprite("RollerCoaster-GreenLight", 16, 0, 230);
        s.save("coaster.png");
    }
    {
        // The striker with eight lights lit and the lectern risen.
        MockScreen s;
        s.picture("Br.Carnival.2.png");
        for (int sprite : {13, 9, 12})
            s.sprite("TopGreenLight", sprite);
        s.save("striker.png");
    }
    {
        // The ride with the leftmost cart: the wheel at 55 degrees, its carts
        // counter-turned, the control box risen.
        MockScreen s;
        s.picture("Br.Carnival.2.png");
        s.sprite("LeftmostCart", 10);
        s.sprite("LeftmostCart", 9, 0, -50, 1.2, 55);
        const int carts[] = {6, 7, 4, 2, 5, 3};
        for (int i = 0; i < 6; ++i) {
            double a = (55 + 60 * i) * M_PI / 180;
            s.sprite("LeftmostCart", carts[i], 204 * std::cos(a), -50 + 204 * std::sin(a), 0.9);
        }
        s.sprite("LeftmostCart", 1);
        s.sprite("LeftmostCart", 12, -350, -230, 0.75);
        s.sprite("LeftmostCart", 11, -402, -156, 0.8);
        s.save("leftmostCart.png");
    }
    {
        // The bird count at its start: the wheel at -45 degrees.
        MockScreen s;
        s.picture("Br.Carnival.2.png", 0, -220);
        s.sprite("HowManyBirds", 7, 0, -700, 1, -45);
        auto at = [](double x, double y) {
            double a = -45 * M_PI / 180;
            return std::pair{x * std::cos(a) - y * std::sin(a),
                             -700 + x * std::sin(a) + y * std::cos(a)};
        };
        for (auto [sprite, x, y] : {std::tuple{2, 0, 670}, {4, 610, 0}, {1, 0, -585}}) {
            auto [wx, wy] = at(x, y);
            s.sprite("HowManyBirds", sprite, wx, wy);
        }
        auto [b1x, b1y] = at(-462, 462);
        s.sprite("HowManyBirds", 5, b1x, b1y, 1, 45 - 45);
        auto [b2x, b2y] = at(-350, 553);
        s.sprite("HowManyBirds", 5, b2x, b2y, -1, 38 - 45, 1);
        s.save("birds.png");
        MockScreen whole; // the whole wheel, shrunk to fit the screen
        whole.sprite("HowManyBirds", 7, 0, 0, 0.45, -45);
        whole.save("birdsWheel.png");
    }
    {
        // The apple stand at the start of the apple question.
        MockScreen s;
        s.picture("Br.Carnival.2.png");
        s.sprite("AppleStand", 189, 0, 0, 0.85);
        s.sprite("AppleStand", 190);
        s.sprite("AppleStand", 124);
        s.sprite("AppleStand", 63);
        s.sprite("AppleStand", 1);
        s.save("appleStand.png");
    }
    {
        // The monkey under the balloons, the bumper cars and the bowls.
        MockScreen s;
        s.picture("Br.Carnival.2.png");
        s.sprite("monkey", 231, -20, -250);
        s.sprite("monkey", 232, -46, -240);
        for (int sprite : {4, 38, 39})
            s.sprite("monkey", sprite, -60, -40, 0.75);
        s.save("monkey.png");
        MockScreen cars;
        cars.picture("CarnivalBrBlur.png");
        for (int i = 0; i < 6; ++i)
            cars.sprite("BumperCars", i % 2 ? 9 : 1, -300 + 300 * (i % 3), i < 3 ? 130 : -70);
        cars.save("bumperCars.png");
        MockScreen bowls;
        bowls.picture("CarnivalBrBlur.png");
        bowls.sprite("fishbowl", 1);
        for (int sprite : {32, 31, 3, 2, 1})
            bowls.sprite("fishbowl_rotate", sprite, 300, 0, 0.5, 30);
        bowls.save("bowls.png");
    }
}

} // namespace episode1ArtTest
