// The first episode's question art as the build exports it, read through the
// game's reader: path, form, atlas, header, frame list and counts of each of
// the twelve files, the frame ranges and stills the questions load, and the
// make-up that keeps each question fair (the lights a question counts, the
// birds, the leftmost cart, the door that swings shut, the characters'
// heights). The plain pictures beside them load at the sizes their users give.
#include "common/libs/flash.h"
#include "engine/animCurve.h"
#include "engine/dataFile.h"
#include "engine/texture.h"

#include <SDL_image.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

using namespace nimbo;

namespace {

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

} // namespace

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
    struct Range {
        const char* name;
        int from, to;
    };
    const Range ranges[] = {
        {"AppleStand", 1, 61},      {"AppleStand", 63, 122},   {"AppleStand", 124, 150},
        {"AppleStand", 151, 187},   {"BumperCars", 1, 9},      {"DropTower", 5, 80},
        {"RideForLine", 2, 28},     {"RideForLine", 29, 55},   {"RideForLine", 58, 194},
        {"RideForLine", 195, 236},  {"RideForLine", 237, 290}, {"fishbowl", 1, 50},
        {"fishbowl_rotate", 3, 30}, {"monkey", 4, 38},         {"monkey", 42, 55},
        {"monkey", 81, 93},
    };
    for (const Range& r : ranges) {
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
    auto headOf = [&](int sprite) {
        auto prims = primsOf(mDeck, sprite);
        return std::max_element(prims.begin(), prims.end(),
                                [](const Prim& a, const Prim& b) {
                                    return (a.box.x1 - a.box.x0) * (a.box.y1 - a.box.y0) <
                                           (b.box.x1 - b.box.x0) * (b.box.y1 - b.box.y0);
                                })
            ->box;
    };
    Box head = headOf(4);
    for (int f = 4; f <= 38; ++f) {
        int sprite = frames[f - 1]["id"];
        EXPECT_TRUE(std::any_of(primsOf(mDeck, sprite).begin(), primsOf(mDeck, sprite).end(),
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
    auto top = [&](int sprite) {
        auto prims = primsOf(deck, sprite);
        return std::max_element(prims.begin(), prims.end(),
                                [](const Prim& a, const Prim& b) {
                                    return (a.box.x1 - a.box.x0) * (a.box.y1 - a.box.y0) <
                                           (b.box.x1 - b.box.x0) * (b.box.y1 - b.box.y0);
                                })
            ->box.y0;
    };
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
