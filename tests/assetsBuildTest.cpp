// The asset build's tools and products: the art exporter refuses a manifest
// that disagrees with what it declares, naming the data file; the fonts load
// under the names the game uses; every listed sound decodes.
#include "engine/dataFile.h"
#include "tests/testSupport.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sndfile.h>
#include <string>
#include <sys/wait.h>

namespace assetsBuildTest {

namespace fs = std::filesystem;
const fs::path WORK = NIMBO_WORK_DIR;

// The exporter's exit code, or -1 if it did not exit normally, with its stdout and stderr merged
// in output.
struct ExportRun {
    int status;
    std::string output;
};

// Goes through the shell, hence the quotes around each path. The data file's place on disk is
// given apart from the --name that the expected messages start with.
ExportRun runExporter(const fs::path& dir) {
    std::string command = std::string("'") + NIMBO_ART_EXPORTER + "' --manifest '" +
                          (dir / "manifest.json").string() + "' --name resources/bad.fla --data '" +
                          (dir / "out/bad.fla").string() + "' --work '" + (dir / "work").string() +
                          "' 2>&1";
    ExportRun run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    // A line longer than 255 characters arrives in several pieces, which are joined again in
    // output.
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe))
        run.output += buffer.data();
    // Called after the output is read to its end, so the exporter can't block on a full pipe while
    // this waits for it. The result is a wait status, which must be unpacked to get the exit code.
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A one-image manifest with the given sprites, frames and declared counts.
fs::path writeFixture(const std::string& name, const std::string& body) {
    // The body is spliced in after a comma, so it must be one or more JSON members without the
    // outer braces. Each stream is a temporary that closes at the end of its statement, which puts
    // the whole file on disk before the exporter starts.
    fs::path dir = testing_support::freshDir(name);
    std::ofstream(dir / "dot.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='20' "
                                      "height='10'><rect width='20' height='10' fill='red'/></svg>";
    std::ofstream(dir / "manifest.json") << "{\"texture\": \"bad.fla.png\", \"images\": "
                                            "{\"dot\": \"dot.svg\"}, "
                                         << body << "}";
    return dir;
}

TEST(ArtExporter, RefusesDataThatDisagreesWithTheManifestNamingTheFile) {
    struct Case {
        // Labels the trace and also ends the fixture folder's name, so it must be unique in the
        // table and fit for a path.
        const char* name;
        const char* body;
        const char* message; // empty: the export succeeds
    };
    // Apart from "good", each row is meant to break one rule. ">=2" and ">= 2" must give the same
    // message, so the space is accepted, while a missing or negative number is refused as
    // malformed. A run of 3 sprites has positions 0 to 2, which puts a key at 3 just outside.
    const Case cases[] = {
        {"good", R"("form": "animation", "fps": 15, "sprites": [[{"image": "dot"}],
          [{"image": "dot", "rot": 90}]], "frames": [1, -1, 2],
          "declares": {"uvRects": 1, "quads": 2, "sprites": 2, "frames": 3})",
         ""},
        {"sprites", R"("form": "sheet", "sprites": [[{"image": "dot"}], [{"image": "dot"}]],
          "declares": {"sprites": 3})",
         "resources/bad.fla: declares 3 sprites but has 2"},
        {"atLeast", R"("form": "sheet", "sprites": [[{"image": "dot"}]],
          "declares": {"quads": ">=2"})",
         "resources/bad.fla: declares at least 2 quads but has 1"},
        {"atLeastSpaced", R"("form": "sheet", "sprites": [[{"image": "dot"}]],
          "declares": {"quads": ">= 2"})",
         "resources/bad.fla: declares at least 2 quads but has 1"},
        {"atLeastNoDigits", R"("form": "sheet", "sprites": [[{"image": "dot"}]],
          "declares": {"quads": ">= "})",
         "resources/bad.fla: declared count \"quads\" must be a number or \">=N\""},
        {"atLeastNegative", R"("form": "sheet", "sprites": [[{"image": "dot"}]],
          "declares": {"quads": ">=-1"})",
         "resources/bad.fla: declared count \"quads\" must be a number or \">=N\""},
        {"frames", R"("form": "animation", "fps": 24, "sprites": [[{"image": "dot"}]],
          "frames": [1, 2], "declares": {"frames": 2})",
         "resources/bad.fla: frame 2 shows sprite 2, which does not exist"},
        {"frameCount", R"("form": "animation", "fps": 24, "sprites": [[{"image": "dot"}]],
          "frames": [1], "declares": {"frames": 25})",
         "resources/bad.fla: declares 25 frames but has 1"},
        {"unknownImage", R"("form": "sheet", "sprites": [[{"image": "blob"}]], "declares": {})",
         "resources/bad.fla: piece names unknown image \"blob\""},
        {"keyOutside", R"("form": "sheet", "sprites": [{"count": 3, "tracks": [{"keys": [
          {"at": 0, "pieces": [{"image": "dot"}]}, {"at": 3, "x": 5}]}]}], "declares": {})",
         "resources/bad.fla: a key pose at 3 lies outside its run of 3 sprites"},
        {"keyPieces", R"("form": "sheet", "sprites": [{"count": 2, "tracks": [{"keys": [
          {"at": 0, "pieces": [{"image": "dot"}]},
          {"at": 1, "pieces": [{"image": "dot"}, {"image": "dot"}]}]}]}], "declares": {})",
         "resources/bad.fla: every key pose of a track needs the same number of pieces"},
        {"wavePeriod", R"("form": "sheet", "sprites": [{"count": 2, "tracks": [{"pieces": [
          {"image": "dot", "wave": {"y": 3, "period": 0}}]}]}], "declares": {})",
         "resources/bad.fla: a wave needs a period above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path dir = writeFixture(std::string("exporter-") + c.name, c.body);
        ExportRun run = runExporter(dir);
        if (*c.message == 0) {
            EXPECT_EQ(run.status, 0) << run.output;
            engine::Json data = engine::readDataFile(dir / "out/bad.fla");
            EXPECT_EQ(data["frames"][1]["id"], -1);
            // Index 1 is the second quad, the dot turned by 90 degrees. Such a quad is stored by
            // its corners, v0 onwards, instead of as an x0, y0, x1, y1 rectangle.
            EXPECT_TRUE(data["spriteDeck"]["quads"][1].contains("v0")) << "a quarter turn";
            EXPECT_TRUE(fs::exists(dir / "out/bad.fla.png"));
            continue;
        }
        // A crash would pass this check too, as its status is also non-zero; the message check
        // below is what shows a deliberate refusal.
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(dir / "out/bad.fla")) << "no data is left behind";
        EXPECT_FALSE(fs::exists(dir / "out/bad.fla.png"));
    }
}

TEST(AssetFonts, TheGameAndOverlayFontsLoadAndDrawText) {
    ASSERT_EQ(TTF_Init(), 0);
    for (const char* file : {"resources/TOONISH.ttf", "resources/Menlo.ttc"}) {
        TTF_Font* font = TTF_OpenFont((WORK / file).c_str(), 20);
        ASSERT_NE(font, nullptr) << file << ": " << TTF_GetError();
        int w = 0, h = 0;
        EXPECT_EQ(TTF_SizeUTF8(font, "Loading . . .", &w, &h), 0);
        // Opening a font doesn't prove that it can set text, so the 13 characters must also take
        // up a plausible width at size 20.
        EXPECT_GT(w, 40) << file;
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

TEST(AssetSounds, EveryListedSoundIsAnOggFileThatDecodes) {
    engine::Json list = engine::readDataFile(NIMBO_SOUND_LIST);
    // The count is fixed here, so adding or removing a sound means changing this number as well.
    EXPECT_EQ(list.size(), 104u) << "103 effects and the theme";
    for (const engine::Json& entry : list) {
        std::string file = entry["file"];
        // Zeroed because sf_open expects the format field to be 0 when it opens a file for
        // reading.
        SF_INFO info{};
        SNDFILE* sound = sf_open((WORK / "resources/sounds" / file).c_str(), SFM_READ, &info);
        ASSERT_NE(sound, nullptr) << file;
        // The format field also carries the codec, so the mask leaves just the container type to
        // compare.
        EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_OGG) << file;
        // More than a fiftieth of a second: at 44100 Hz, over 882 frames. The theme must last
        // longer than 8 seconds.
        EXPECT_GT(info.frames, info.samplerate / 50) << file;
        if (entry["kind"] == "theme") {
            EXPECT_GT(info.frames, 8 * info.samplerate) << file;
        }
        sf_close(sound);
    }
}

TEST(ArtExporter, AContactSheetDrawsEachSpriteInsideItsOwnCell) {
    // Sprite 2 lies 160 units right of its origin, so its origin cross would fall
    // in sprite 1's cell, at (185, 198) of the sheet.
    fs::path dir = writeFixture("exporter-contact", R"("form": "sheet",
        "sprites": [[{"image": "dot"}], [{"image": "dot", "x": 160}]], "declares": {})");
    // Built here because runExporter passes no --contact option; the output is dropped and just
    // the exit status counts.
    std::string command = std::string("'") + NIMBO_ART_EXPORTER + "' --manifest '" +
                          (dir / "manifest.json").string() + "' --name resources/bad.fla --data '" +
                          (dir / "out/bad.fla").string() + "' --work '" + (dir / "work").string() +
                          "' --contact '" + (dir / "sheet.png").string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    SDL_Surface* loaded = IMG_Load((dir / "sheet.png").c_str());
    ASSERT_NE(loaded, nullptr);
    // RGBA32 puts the bytes in the order R, G, B, A on any platform, which the pixel test below
    // relies on.
    SDL_Surface* sheet = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    auto isCrossBlue = [&](int x, int y) {
        // Rows are stepped by pitch, which is in bytes and may be more than 4 times the width.
        const Uint8* p = static_cast<const Uint8*>(sheet->pixels) + y * sheet->pitch + 4 * x;
        // Little red with strong blue: neither the red dot nor a white background matches.
        return p[0] < 0x60 && p[2] > 0xb0;
    };
    // The window of 15 by 9 pixels is centred on (185, 198), where the stray cross would fall.
    int blue = 0;
    for (int y = 194; y <= 202; ++y)
        for (int x = 178; x <= 192; ++x)
            blue += isCrossBlue(x, y);
    EXPECT_EQ(blue, 0) << "sprite 2's origin drawn in sprite 1's cell";
    SDL_FreeSurface(sheet);
}

TEST(ArtExporter, KeyPosesTweenPiecesPosesAndWavesBetweenTheirKeys) {
    // Three sprites: a piece moving from x 0 to 100, a pose turning half a turn
    // about the origin, and a piece bobbing on a wave; frames run backwards.
    fs::path dir = writeFixture("exporter-tween", R"("form": "animation", "fps": 15,
        "sprites": [{"count": 3, "ease": "linear", "tracks": [
          {"keys": [{"at": 0, "pieces": [{"image": "dot"}]},
                    {"at": 2, "pieces": [{"image": "dot", "x": 100}]}]},
          {"pivot": [0, 0], "keys": [{"at": 0, "pieces": [{"image": "dot", "x": 50}]},
                                     {"at": 2, "rot": 180}]},
          {"pieces": [{"image": "dot", "y": 200, "wave": {"y": 10, "period": 4}}]}]}],
        "frames": [{"from": 3, "to": 1}], "declares": {"sprites": 3, "prims": 9, "frames": 3})");
    ExportRun run = runExporter(dir);
    ASSERT_EQ(run.status, 0) << run.output;
    engine::Json data = engine::readDataFile(dir / "out/bad.fla");
    std::vector<int> ids;
    for (const auto& frame : data["frames"])
        ids.push_back(frame["id"]);
    EXPECT_EQ(ids, (std::vector<int>{3, 2, 1}));
    const engine::Json& deck = data["spriteDeck"];
    // Sprite, piece, base and q all count from 1, so 1 is taken off at each array access. Piece 1
    // is the prim at base itself, and its q leads to the quad.
    auto quad = [&](int sprite, int piece) {
        int prim = int(deck["sprites"][sprite - 1]["base"]) + piece - 1;
        return deck["quads"][int(deck["prims"][prim - 1]["q"]) - 1];
    };
    // Opposite corners average to the centre in both ways of storing a quad.
    auto centre = [](const engine::Json& q) {
        if (q.contains("v0"))
            return std::pair{(double(q["v0"]["x"]) + double(q["v2"]["x"])) / 2,
                             (double(q["v0"]["y"]) + double(q["v2"]["y"])) / 2};
        return std::pair{(double(q["x0"]) + double(q["x1"])) / 2,
                         (double(q["y0"]) + double(q["y1"])) / 2};
    };
    EXPECT_EQ(centre(quad(2, 1)), (std::pair{50.0, 0.0})) << "halfway between the keys";
    EXPECT_TRUE(quad(2, 2).contains("v0")) << "a quarter turn about the pivot";
    // Sprite 2 is halfway through the 180 degree turn, so the centre (50, 0) moves to (0, 50). The
    // tolerance allows for rounding in the rotation.
    EXPECT_NEAR(centre(quad(2, 2)).first, 0, 0.01);
    EXPECT_NEAR(centre(quad(2, 2)).second, 50, 0.01);
    const engine::Json turned = quad(3, 2);
    ASSERT_FALSE(turned.contains("v0")) << "half a turn is a mirrored rectangle";
    EXPECT_EQ(centre(turned), (std::pair{-50.0, 0.0}));
    // The centre alone would not show that the piece itself was turned; the swapped x edges do.
    EXPECT_GT(double(turned["x0"]), double(turned["x1"]));
    EXPECT_EQ(centre(quad(1, 3)).second, 200);
    // With period 4, one sprite on is a quarter period: 200 + 10 * sin(90 degrees) = 210.
    EXPECT_EQ(centre(quad(2, 3)).second, 210) << "the wave's crest a quarter period on";
}

// Manifests and pictures at their limits: errors name the manifest (or the
// picture) and the entry, and nothing is written.
TEST(ArtExporter, BadNumbersInAManifestOrPictureAreNamedNotCrashedOn) {
    const std::string good = R"("form": "sheet", "sprites": [[{"image": "dot"}]], "declares": {})";
    struct Case {
        const char* name;
        std::string body;
        // Just the opening tag; the loop below adds the rectangle and the closing tag.
        std::string svgRoot; // empty: the fixture's picture
        const char* message;
    };
    // 4294967297 is 2^32 + 1, which cut to 32 bits would become 1 and wrongly match the single
    // quad. The picture with a 200,000 character attribute is valid and must export.
    const Case cases[] = {
        {"longAttribute", good,
         "<svg xmlns='http://www.w3.org/2000/svg' data-x='" + std::string(200000, 'a') +
             "' width='20' height='10'>",
         ""},
        {"notANumber", good, "<svg width='.' height='10'>",
         "dot.svg: the <svg> element's width is not a number: \".\""},
        {"hugeCount", R"("form": "sheet", "sprites": [[{"image": "dot"}]],
          "declares": {"quads": 4294967297})",
         "", "resources/bad.fla: declared count \"quads\" is above 2147483647"},
        {"hugeAtLeast", R"("form": "sheet", "sprites": [[{"image": "dot"}]],
          "declares": {"quads": ">=99999999999"})",
         "", "resources/bad.fla: declared count \"quads\" is above 2147483647"},
        {"fpsZero", R"("form": "animation", "fps": 0, "sprites": [[{"image": "dot"}]],
          "frames": [1], "declares": {})",
         "", "\"fps\" must be a whole number from 1 to 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path dir = writeFixture(std::string("exporterLimits-") + c.name, c.body);
        if (!c.svgRoot.empty())
            std::ofstream(dir / "dot.svg", std::ios::trunc)
                << c.svgRoot << "<rect width='20' height='10' fill='red'/></svg>";
        ExportRun run = runExporter(dir);
        if (*c.message == 0) {
            // The output is cut to 500 characters to keep a failure report readable.
            EXPECT_EQ(run.status, 0) << run.output.substr(0, 500);
            continue;
        }
        // Exactly 1, not merely non-zero, so that a crash does not pass for a refusal.
        EXPECT_EQ(run.status, 1) << run.output.substr(0, 500);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output.substr(0, 500);
        // Checked apart from the message because the "notANumber" and "fpsZero" rows leave the
        // manifest's name out of theirs.
        EXPECT_NE(run.output.find("resources/bad.fla: "), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(dir / "out/bad.fla"));
    }
}

} // namespace assetsBuildTest
