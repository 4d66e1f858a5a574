// The shared and menu animation data as the build exports it: path, form,
// atlas, header, frame list and counts of every file, the make-up that users
// rely on, and the corner conventions of the atlas rectangles and quads.
#include "engine/dataFile.h"

#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace assetsTest {

using engine::Json;
namespace fs = std::filesystem;

const fs::path WORK = NIMBO_WORK_DIR;

// A count of the exported data: exact, at least, or the art's own (unset).
struct Count {
    int value = -1;
    bool atLeast = false;
};
constexpr Count exact(int n) {
    return {n, false};
}
constexpr Count atLeast(int n) {
    return {n, true};
}
constexpr Count free_() {
    return {};
}

struct FileCase {
    const char* path;
    const char* texture;
    int fps; // 0 for a sheet
    std::vector<int> frames;
    Count uvRects, quads, prims, sprites;
};

std::vector<int> iota(int n) {
    std::vector<int> ids(n);
    std::iota(ids.begin(), ids.end(), 1);
    return ids;
}

std::vector<int> smokeFrames() {
    std::vector<int> ids = {-1};
    for (int i = 1; i <= 11; ++i)
        ids.push_back(i);
    ids.push_back(-1);
    for (int i = 12; i <= 22; ++i)
        ids.push_back(i);
    ids.push_back(-1);
    return ids;
}

const std::vector<FileCase>& files() {
    static const std::vector<FileCase> all = {
        {"resources/androidDialog.fla",
         "androidDialog.fla.png",
         0,
         {},
         exact(3),
         exact(2),
         exact(3),
         exact(3)},
        {"resources/balloons.fla", "balloons.fla.png", 15, iota(24), exact(24), free_(), free_(),
         atLeast(24)},
        {"resources/buttons.fla",
         "buttons.fla.png",
         0,
         {},
         exact(9),
         exact(11),
         exact(63),
         exact(21)},
        {"resources/episode2/DreamEffectFinal.fla", "DreamEffectFinal.fla.png", 15, iota(55),
         exact(6), atLeast(13), free_(), atLeast(55)},
        {"resources/episode2/smokepuffs.fla", "smokepuffs.fla.png", 24, smokeFrames(), exact(2),
         atLeast(42), exact(44), exact(22)},
        {"resources/stickers.fla",
         "stickers.fla.png",
         0,
         {},
         exact(10),
         exact(10),
         exact(10),
         exact(10)},
        {"resources/menus/CHECKPOINT.fla",
         "CHECKPOINT.fla.png",
         0,
         {},
         exact(4),
         exact(6),
         exact(6),
         exact(3)},
        {"resources/menus/FAIL.fla", "FAIL.fla.png", 24, iota(22), exact(17), atLeast(8), free_(),
         atLeast(22)},
        {"resources/menus/menuMain.fla",
         "menuMain.fla.png",
         0,
         {},
         exact(19),
         exact(19),
         exact(27),
         exact(14)},
        {"resources/menus/buttons.fla",
         "buttons.fla.png",
         0,
         {},
         exact(16),
         exact(16),
         exact(23),
         exact(11)},
        {"resources/menus/menuOptions.fla",
         "menuOptions.fla.png",
         0,
         {},
         exact(4),
         exact(2),
         exact(4),
         exact(4)},
        {"resources/menus/clouds.fla",
         "clouds.fla.png",
         0,
         {},
         exact(4),
         exact(4),
         exact(4),
         exact(4)},
        {"resources/menus/NUMBERS.fla",
         "NUMBERS.fla.png",
         0,
         {},
         exact(10),
         exact(10),
         exact(10),
         exact(10)},
        {"resources/menus/menuFail.fla",
         "menuFail.fla.png",
         0,
         {},
         exact(4),
         atLeast(21),
         free_(),
         free_()},
    };
    return all;
}

Json load(const std::string& path) {
    return engine::readDataFile(WORK / path);
}

const Json& deckOf(const Json& data) {
    return data.contains("fps") ? data["spriteDeck"] : data["1"];
}

void expectCount(const Json& list, Count count, const std::string& what) {
    if (count.value < 0) return;
    if (count.atLeast)
        EXPECT_GE(int(list.size()), count.value) << what;
    else
        EXPECT_EQ(int(list.size()), count.value) << what;
}

// The prims of sprite n (from 1).
std::vector<Json> primsOf(const Json& deck, int n) {
    const Json& sprite = deck["sprites"][n - 1];
    std::vector<Json> prims;
    for (int p = sprite["base"]; p < int(sprite["base"]) + int(sprite["size"]); ++p)
        prims.push_back(deck["prims"][p - 1]);
    return prims;
}

const Json& quadOf(const Json& deck, const Json& prim) {
    return deck["quads"][int(prim["q"]) - 1];
}

// The image's width and height as the quad places it, in stage units.
std::pair<double, double> quadSize(const Json& q) {
    if (!q.contains("v0"))
        return {std::abs(double(q["x1"]) - double(q["x0"])),
                std::abs(double(q["y1"]) - double(q["y0"]))};
    auto length = [&](const char* a, const char* b) {
        return std::hypot(double(q[b]["x"]) - double(q[a]["x"]),
                          double(q[b]["y"]) - double(q[a]["y"]));
    };
    return {length("v0", "v1"), length("v0", "v3")}; // bottom edge, left edge
}

// The centre of a quad on the stage (y down).
std::pair<double, double> quadCentre(const Json& q) {
    if (!q.contains("v0"))
        return {(double(q["x0"]) + double(q["x1"])) / 2, (double(q["y0"]) + double(q["y1"])) / 2};
    return {(double(q["v0"]["x"]) + double(q["v2"]["x"])) / 2,
            (double(q["v0"]["y"]) + double(q["v2"]["y"])) / 2};
}

TEST(Assets, EveryDataFileHasItsPathFormAtlasHeaderFramesAndCounts) {
    for (const FileCase& file : files()) {
        SCOPED_TRACE(file.path);
        Json data = load(file.path);
        EXPECT_EQ(data["texture"], file.texture);
        ASSERT_EQ(data.contains("fps"), file.fps != 0);
        const Json& deck = deckOf(data);
        if (file.fps) {
            EXPECT_EQ(data["fps"], file.fps);
            EXPECT_EQ(data["width"], 960);
            EXPECT_EQ(data["height"], 640);
            EXPECT_EQ(data["name"], "Scene 1");
            EXPECT_EQ(data["length"], file.frames.size());
            std::vector<int> ids, starts, expectedStarts(file.frames.size());
            std::iota(expectedStarts.begin(), expectedStarts.end(), 0);
            for (const Json& frame : data["frames"]) {
                ids.push_back(frame["id"]);
                starts.push_back(frame["start"]);
            }
            EXPECT_EQ(ids, file.frames);
            EXPECT_EQ(starts, expectedStarts);
        } else {
            EXPECT_FALSE(data.contains("2")) << "a sheet holds one deck";
        }
        expectCount(deck["uvRects"], file.uvRects, "uvRects");
        expectCount(deck["quads"], file.quads, "quads");
        expectCount(deck["prims"], file.prims, "prims");
        expectCount(deck["sprites"], file.sprites, "sprites");

        // The atlas resolves in the data file's own folder.
        fs::path atlas = (WORK / file.path).parent_path() / std::string(data["texture"]);
        SDL_Surface* image = IMG_Load(atlas.c_str());
        ASSERT_NE(image, nullptr) << atlas;
        EXPECT_GT(image->w, 0);
        SDL_FreeSurface(image);
    }
}

TEST(Assets, IndicesAndTurnedRectanglesAgreeWithTheirQuads) {
    int turned = 0, cornerQuads = 0;
    for (const FileCase& file : files()) {
        SCOPED_TRACE(file.path);
        Json data = load(file.path);
        const Json& deck = deckOf(data);
        fs::path atlasFile = (WORK / file.path).parent_path() / std::string(data["texture"]);
        SDL_Surface* atlas = IMG_Load(atlasFile.c_str());
        ASSERT_NE(atlas, nullptr);
        int next = 1;
        for (const Json& sprite : deck["sprites"]) {
            EXPECT_EQ(sprite["base"], next);
            EXPECT_GE(sprite["size"], 1);
            next += int(sprite["size"]);
        }
        EXPECT_EQ(next - 1, int(deck["prims"].size()));
        // A turned rectangle is as many pixels wide as its image is high: for
        // every rectangle some piece shows it at the same pixels per unit on
        // both axes, and for a turned one only with its sides swapped.
        std::vector<bool> upright(deck["uvRects"].size(), false);
        for (const Json& prim : deck["prims"]) {
            int uv = prim["uv"], q = prim["q"];
            ASSERT_TRUE(uv >= 1 && uv <= int(deck["uvRects"].size()));
            ASSERT_TRUE(q >= 1 && q <= int(deck["quads"].size()));
            const Json& rect = deck["uvRects"][uv - 1];
            double pw = (double(rect["x1"]) - double(rect["x0"])) * atlas->w;
            double ph = (double(rect["y1"]) - double(rect["y0"])) * atlas->h;
            bool isTurned = rect.value("r", false);
            auto [qw, qh] = quadSize(quadOf(deck, prim));
            cornerQuads += quadOf(deck, prim).contains("v0");
            double imageW = isTurned ? ph : pw, imageH = isTurned ? pw : ph;
            if (std::abs(imageW / qw - imageH / qh) <= 1.0 / std::min(qw, qh) + 0.01)
                upright[uv - 1] = true;
        }
        for (size_t i = 0; i < upright.size(); ++i) {
            EXPECT_TRUE(upright[i]) << "atlas rectangle " << i + 1;
            turned += deck["uvRects"][i].value("r", false);
        }
        // The rectangles lie inside the atlas and never overlap.
        const Json& rects = deck["uvRects"];
        for (size_t i = 0; i < rects.size(); ++i) {
            const Json& a = rects[i];
            EXPECT_TRUE(a["x0"] >= 0.0 && a["y0"] >= 0.0 && a["x1"] <= 1.0 && a["y1"] <= 1.0);
            EXPECT_TRUE(a["x0"] < a["x1"] && a["y0"] < a["y1"]);
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const Json& b = rects[j];
                bool apart = a["x1"] <= b["x0"] || b["x1"] <= a["x0"] || a["y1"] <= b["y0"] ||
                             b["y1"] <= a["y0"];
                EXPECT_TRUE(apart) << "atlas rectangles " << i + 1 << " and " << j + 1;
            }
        }
        SDL_FreeSurface(atlas);
    }
    EXPECT_GT(turned, 0) << "the packer turns pieces where that packs better";
    EXPECT_GT(cornerQuads, 0);
}

TEST(Assets, SpriteMakeUpThatUsersRelyOn) {
    Json dialog = load("resources/androidDialog.fla");
    auto dialogDeck = deckOf(dialog);
    EXPECT_EQ(primsOf(dialogDeck, 2)[0]["q"], primsOf(dialogDeck, 3)[0]["q"]) << "yes and no";
    EXPECT_NE(primsOf(dialogDeck, 2)[0]["uv"], primsOf(dialogDeck, 3)[0]["uv"]);

    // Push buttons: back layer, the group's cap, front layer; the cap raised,
    // lowest (pressed) and between, in that order.
    Json buttons = load("resources/buttons.fla");
    const Json& deck = deckOf(buttons);
    auto first = primsOf(deck, 1);
    for (int s = 1; s <= 21; ++s) {
        auto prims = primsOf(deck, s);
        ASSERT_EQ(prims.size(), 3u);
        EXPECT_EQ(prims[0], first[0]) << s;
        EXPECT_EQ(prims[2], first[2]) << s;
        int group = (s - 1) / 3;
        EXPECT_EQ(prims[1]["uv"], primsOf(deck, 3 * group + 1)[1]["uv"]) << s;
        if (s % 3 == 1)
            for (int other = 1; other <= 21; other += 3)
                if (other != s) {
                    EXPECT_NE(prims[1]["uv"], primsOf(deck, other)[1]["uv"]);
                }
    }
    for (int g = 0; g < 7; ++g) {
        auto capY = [&](int s) { return quadCentre(quadOf(deck, primsOf(deck, s)[1])).second; };
        EXPECT_LT(capY(3 * g + 1), capY(3 * g + 3)) << "raised above the middle (y down)";
        EXPECT_LT(capY(3 * g + 3), capY(3 * g + 2)) << "the middle above pressed";
    }

    // Smoke puffs: white then black, two prims, the first of each run one quad twice.
    Json puffs = load("resources/episode2/smokepuffs.fla");
    const Json& puffDeck = deckOf(puffs);
    for (int s = 1; s <= 22; ++s) {
        auto prims = primsOf(puffDeck, s);
        ASSERT_EQ(prims.size(), 2u);
        EXPECT_EQ(prims[0]["uv"], s <= 11 ? 1 : 2) << s;
        EXPECT_EQ(prims[1]["uv"], s <= 11 ? 1 : 2) << s;
        EXPECT_EQ(prims[0]["q"] == prims[1]["q"], s == 1 || s == 12) << s;
    }

    // Checkpoint banner: four prims, the second copy of each image mirrored
    // left to right; the checkpoint heading turned, given by its corners.
    Json checkpoint = load("resources/menus/CHECKPOINT.fla");
    const Json& cpDeck = deckOf(checkpoint);
    auto banner = primsOf(cpDeck, 1);
    ASSERT_EQ(banner.size(), 4u);
    int mirrored = 0;
    for (const Json& prim : banner) {
        const Json& q = quadOf(cpDeck, prim);
        ASSERT_FALSE(q.contains("v0"));
        mirrored += double(q["x0"]) > double(q["x1"]);
    }
    EXPECT_EQ(mirrored, 2);
    EXPECT_EQ(banner[0]["uv"], banner[1]["uv"]);
    EXPECT_EQ(banner[2]["uv"], banner[3]["uv"]);
    EXPECT_TRUE(quadOf(cpDeck, primsOf(cpDeck, 2)[0]).contains("v0"));
    EXPECT_LT(quadCentre(quadOf(cpDeck, primsOf(cpDeck, 3)[0])).second, -100) << "at the top";

    // Main menu and the options screen's buttons: prims per sprite.
    Json menu = load("resources/menus/menuMain.fla");
    std::vector<size_t> menuPrims = {1, 2, 3, 2, 3, 2, 3, 2, 3, 2, 1, 1, 1, 1}, sizes;
    for (int s = 1; s <= 14; ++s)
        sizes.push_back(primsOf(deckOf(menu), s).size());
    EXPECT_EQ(sizes, menuPrims);
    auto [bgW, bgH] = quadSize(quadOf(deckOf(menu), primsOf(deckOf(menu), 14)[0]));
    EXPECT_GE(bgW, 960);
    EXPECT_GE(bgH, 640);
    Json options = load("resources/menus/buttons.fla");
    sizes.clear();
    for (int s = 1; s <= 11; ++s)
        sizes.push_back(primsOf(deckOf(options), s).size());
    EXPECT_EQ(sizes, (std::vector<size_t>{1, 2, 3, 2, 3, 2, 3, 2, 3, 1, 1}));

    Json optionIcons = load("resources/menus/menuOptions.fla");
    const Json& iconDeck = deckOf(optionIcons);
    EXPECT_EQ(primsOf(iconDeck, 1)[0]["q"], primsOf(iconDeck, 2)[0]["q"]);
    EXPECT_EQ(primsOf(iconDeck, 1)[0]["q"], primsOf(iconDeck, 3)[0]["q"]);
    EXPECT_NE(primsOf(iconDeck, 1)[0]["q"], primsOf(iconDeck, 4)[0]["q"]);

    // The dream border lies along the four edges of the stage.
    Json dream = load("resources/episode2/DreamEffectFinal.fla");
    for (const Json& quad : deckOf(dream)["quads"]) {
        auto [x, y] = quadCentre(quad);
        EXPECT_TRUE(std::abs(x) > 330 || std::abs(y) > 200) << x << ", " << y;
    }
}

TEST(Assets, PiecesSharedAndGrownAsEachFileStates) {
    // Main menu and the options screen's buttons: the episode buttons keep
    // plates of their own and share one pressed overlay; options and back share
    // one plate and one pressed overlay; the play button pressed is its image
    // at rest with an overlay.
    for (const char* path : {"resources/menus/menuMain.fla", "resources/menus/buttons.fla"}) {
        SCOPED_TRACE(path);
        Json data = load(path);
        const Json& deck = deckOf(data);
        auto uv = [&](int sprite, int prim) { return int(primsOf(deck, sprite)[prim]["uv"]); };
        EXPECT_EQ(uv(2, 0), uv(3, 0));
        EXPECT_EQ(uv(4, 0), uv(5, 0));
        EXPECT_NE(uv(2, 0), uv(4, 0));
        EXPECT_EQ(uv(3, 1), uv(5, 1)) << "one pressed overlay for both episode buttons";
        for (int s : {7, 8, 9})
            EXPECT_EQ(uv(s, 0), uv(6, 0)) << "options and back share one plate";
        EXPECT_EQ(uv(7, 1), uv(9, 1)) << "and one pressed overlay";
        EXPECT_NE(uv(6, 1), uv(8, 1)) << "with labels of their own";
    }
    Json menu = load("resources/menus/menuMain.fla");
    EXPECT_EQ(primsOf(deckOf(menu), 10)[0]["uv"], primsOf(deckOf(menu), 11)[0]["uv"]);

    // Smoke puffs: from the second sprite of each run the two quads are turned
    // opposite ways, and the puff grows from one sprite to the next.
    Json puffs = load("resources/episode2/smokepuffs.fla");
    const Json& puffDeck = deckOf(puffs);
    auto turn = [](const Json& q) {
        return std::atan2(double(q["v1"]["y"]) - double(q["v0"]["y"]),
                          double(q["v1"]["x"]) - double(q["v0"]["x"]));
    };
    for (int first : {1, 12}) {
        SCOPED_TRACE(first);
        double size = 0;
        for (int s = first; s < first + 11; ++s) {
            auto prims = primsOf(puffDeck, s);
            const Json &a = quadOf(puffDeck, prims[0]), &b = quadOf(puffDeck, prims[1]);
            EXPECT_GT(quadSize(a).first, size) << s;
            size = quadSize(a).first;
            if (s == first) continue;
            ASSERT_TRUE(a.contains("v0") && b.contains("v0")) << s;
            EXPECT_NEAR(turn(a), -turn(b), 1e-3) << s;
            EXPECT_GT(std::abs(turn(a)), 0.01) << s;
        }
    }

    // The dream border: some of its quads are given by their four corners.
    Json dream = load("resources/episode2/DreamEffectFinal.fla");
    const Json& dreamQuads = deckOf(dream)["quads"];
    EXPECT_TRUE(std::any_of(dreamQuads.begin(), dreamQuads.end(),
                            [](const Json& q) { return q.contains("v0"); }));
}

} // namespace assetsTest
