// Outside input at its limits: option values out of range, deeply nested data
// files, long entries in messages, counts and sizes in data files that must
// not be trusted, start-up failures, and threads stopped before they ever ran.
#include "common/libs/flash.h"
#include "common/libs/tiled.h"
#include "engine/animDeck.h"
#include "engine/dataFile.h"
#include "engine/inputFile.h"
#include "engine/options.h"
#include "engine/soundFile.h"
#include "tests/objectsFixture.h"
#include "tests/testSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace badInputTest {

// Parses the arguments behind a program name, as main receives them, and returns the refusal's
// message, or an empty text when they are accepted. The pointers in argv refer to the strings in
// args, so args must outlive the call. An exception of another type is not caught and fails the
// test.
std::string errorOf(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"nimbo-quiz"};
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    try {
        engine::parseOptions(int(argv.size()), argv.data());
    } catch (const engine::OptionError& e) {
        return e.what();
    }
    return "";
}

TEST(BadInput, OptionNumbersOutOfRangeAreRefusedInsteadOfWrapping) {
    struct Case {
        std::vector<std::string> args;
        const char* expect; // "" when accepted
    };
    // The refused numbers are picked so that a cut to the narrower type would give a plausible
    // value: 4294967301 is 2^32 + 5 and would become 5, 4294967297 would become 1, and a seed of
    // 2^64 would become 0. The largest values that fit, 2^31 - 1 and 2^64 - 1, must still pass.
    const Case cases[] = {
        {{"--frames", "2147483647"}, ""},
        {{"--frames", "2147483648"},
         "--frames: expected a whole number of at most 2147483647, got '2147483648'"},
        {{"--frames", "4294967301"}, "--frames: expected a whole number of at most 2147483647"},
        {{"--frames", "-4294967301"}, "--frames: expected a whole number of at least 0"},
        {{"--screenshot-at", "4294967297:x.png"},
         "--screenshot-at: expected a whole number of at most 2147483647"},
        {{"--view", "4294967297x720"}, "--view: expected a whole number of at most 2147483647"},
        {{"--view", "1280x0"}, "--view: expected a whole number of at least 1"},
        {{"--seed", "18446744073709551615"}, ""},
        {{"--seed", "18446744073709551616"},
         "--seed: expected a whole number of at most 18446744073709551615"},
        {{"--seed", "-1"}, "--seed: expected a whole number of at least 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::string error = errorOf(c.args);
        // Acceptance needs its own branch: searching for an empty text succeeds in every string,
        // so the find below would let a wrongly refused case pass.
        if (*c.expect == 0)
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
    // The table only shows that the largest values are accepted; this checks that they also arrive
    // in the options unchanged.
    std::vector<const char*> argv{"nimbo-quiz", "--seed", "18446744073709551615", "--frames",
                                  "2147483647"};
    engine::Options options = engine::parseOptions(int(argv.size()), argv.data());
    EXPECT_EQ(options.seed, 18446744073709551615ull);
    EXPECT_EQ(options.frames, 2147483647);
}

TEST(BadInput, DeeplyNestedDataFilesAreRefusedNamingTheFile) {
    auto dir = testing_support::freshDir("deepData");
    const std::string file = (dir / "in.json").string();
    // About 48,000 nested lists inside an input entry (96 KB), and a document
    // exactly at the limit, which is read.
    std::ofstream(file) << "[" << std::string(48000, '[') << std::string(48000, ']') << "]";
    try {
        engine::readInputFile(file);
        ADD_FAILURE() << "accepted";
    } catch (const engine::InputFileError& e) {
        EXPECT_NE(std::string(e.what()).find(file + ": nested deeper than 256 levels"),
                  std::string::npos)
            << e.what();
    }
    const int limit = engine::kMaxDataDepth;
    // A chain of exactly the limit is accepted, so the refusal below comes from the list and the
    // object wrapped around the same chain, which take it past the limit.
    EXPECT_NO_THROW(engine::parseData(std::string(limit, '[') + std::string(limit, ']'), "ok"));
    EXPECT_THROW(
        engine::parseData("[{\"a\": " + std::string(limit, '[') + std::string(limit, ']') + "}]",
                          "config"),
        std::runtime_error);
    // Closing brackets inside strings and comments take no level off.
    const std::string closers(limit, ']');
    // The outer list and the chain make 257 levels. If the 256 closers in the string or in either
    // comment were counted, the level would drop before the chain begins and the depth would pass
    // unnoticed. The escaped quote catches a scan that ends the string too early, and the line
    // break ends the second comment so that the chain is really read.
    try {
        engine::parseData("[\"a\\\"" + closers + "\", /* " + closers + " */ // " + closers + "\n" +
                              std::string(limit, '[') + std::string(limit, ']') + "]",
                          "deep");
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("deep: nested deeper than 256 levels"),
                  std::string::npos)
            << e.what();
    }
}

TEST(BadInput, ALongBadEntryIsCutShortInTheMessage) {
    const std::string longText(100000, 'x');
    // The long text sits in a different place each time: inside an entry that is a list, as a key,
    // as a kind of touch, as a field's name and as a coordinate. Each can be quoted by a different
    // message, so each has to be cut short.
    const nlohmann::json cases[] = {
        nlohmann::json::array({nlohmann::json::array({longText})}),
        nlohmann::json::array({{{"frame", 1}, {"key", longText}}}),
        nlohmann::json::array({{{"frame", 1}, {"touch", longText}, {"x", 1}, {"y", 1}}}),
        nlohmann::json::array({{{"frame", 1}, {longText, 1}, {"key", "back"}}}),
        nlohmann::json::array({{{"frame", 1}, {"touch", "down"}, {"x", longText}, {"y", 1}}}),
    };
    for (const nlohmann::json& document : cases) {
        try {
            engine::parseInputEntries(document, "t.json");
            ADD_FAILURE() << "accepted";
        } catch (const engine::InputFileError& e) {
            std::string what = e.what();
            // Uncut, the message would exceed 100,000 characters. The two checks together want it
            // short and still showing the start of the text, so dropping the entry altogether
            // would not do.
            EXPECT_LT(what.size(), 200u) << what.substr(0, 300);
            EXPECT_NE(what.find("xxx..."), std::string::npos) << what.substr(0, 300);
        }
    }
}

// A thread stopped in the frame that started it never runs its body, in the
// shipped build and in the sanitizer build alike.
class StoppedThreadTest : public testing_support::ObjectsTest {};

TEST_F(StoppedThreadTest, AThreadStoppedBeforeItsFirstResumeNeverRuns) {
    int ran = 0;
    auto thread = nimbo::newThread(*context);
    thread->run([&] {
        // The count goes up before the first yield, so a single resume is enough to show; the loop
        // then keeps the body alive well past the frames run below.
        ++ran;
        for (int i = 0; i < 1000; ++i)
            nimbo::safe::yield();
    });
    thread->stop();
    frames(3);
    EXPECT_EQ(ran, 0);
    // The stopped thread must also be gone, not just idle: one that never started still has to be
    // taken off the live count.
    EXPECT_EQ(nimbo::Thread::liveCount(), 0u);

    // A thread whose context is emptied in that frame, and a bare coroutine
    // released unresumed.
    auto second = nimbo::newThread(*context);
    second->run([&] { ++ran; });
    context->destroyObjects();
    frames(2);
    EXPECT_EQ(ran, 0);
    // Resetting the returned handle at once drops the coroutine before anything resumes it, with
    // no thread or context involved.
    engine::Coroutine::create([&] { ++ran; }).reset();
    EXPECT_EQ(ran, 0);
}

// Lines of a run's output equal to `line`.
long countLines(const testing_support::RunResult& run, const std::string& line) {
    // Whole lines are compared, so a longer line that merely contains the text is not counted.
    std::vector<std::string> lines = run.lines();
    return std::count(lines.begin(), lines.end(), line);
}

// Replaces the first `from` in a working folder's config with `to`.
void editConfig(const std::filesystem::path& dir, const std::string& from, const std::string& to) {
    std::string text = engine::readFile(dir / "config");
    // If the text to replace is absent, find gives npos and replace throws std::out_of_range, so a
    // test stops here instead of running with an unedited config.
    text.replace(text.find(from), from.size(), to);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a game started afterwards reads it.
    std::ofstream(dir / "config", std::ios::trunc) << text;
}

// A failure in the last step of start-up runs every step once: the platform
// start file, the label of the application, the error.
TEST(BadInput, StartUpStepsRunOnceWhenTheLastOneFails) {
    auto dir = testing_support::freshDir("startOnce");
    std::ofstream(dir / "config") << "[ { \"USE_BIG_WINDOW\": true, \"APP_NAME\": \"x\" }, 7.4 ]";
    auto run = testing_support::runGame({"--headless", "--frames", "5"}, dir, 20);
    EXPECT_EQ(run.status, 1) << run.output;
    // A count of exactly one tells a skipped step (0) from a start-up that was run again after the
    // failure (2); the exit status alone shows neither.
    EXPECT_EQ(countLines(run, "load:\trunning osx"), 1) << run.output;
    EXPECT_EQ(countLines(run, "load:\tx - DEV MODE"), 1) << run.output;
}

// The main function ending with an error (here a missing screen script of the
// single-scene entry) ends the run with status 1 after one "ERROR: " line.
TEST(BadInput, AnErrorEndingTheMainFunctionFailsTheRun) {
    auto dir = testing_support::makeWorkDir("mainError");
    // The search text includes the key's closing quote, so it cannot match GOTO_SCENE_FILE or
    // GOTO_SCENE_RUN_ARGS, which begin with the same letters.
    editConfig(dir, "\"GOTO_SCENE\": false", "\"GOTO_SCENE\": true");
    editConfig(dir, "\"GOTO_SCENE_FILE\": \"/path/to/scene\"",
               "\"GOTO_SCENE_FILE\": \"scenes/test/noSuchScreen\"");
    auto run = testing_support::runGame({"--headless", "--frames", "600"}, dir, 30);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(countLines(run, "ERROR: file not found \"scenes/test/noSuchScreen\""), 1)
        << run.output;
    // The tab form would be a second report of an error in another shape, which the count above,
    // looking for the form with a space, would miss. The last line is checked as well, so nothing
    // may be printed after the error.
    EXPECT_EQ(run.output.find("ERROR:\t"), std::string::npos) << run.output;
    EXPECT_EQ(run.lines().back(), "ERROR: file not found \"scenes/test/noSuchScreen\"")
        << run.output;
}

TEST(BadInput, TrustedNumbersInAnimationDataAreChecked) {
    const std::string fixture = std::string(NIMBO_SOURCE_DIR) + "/tests/fixtures/anim/pieces.fla";
    const nlohmann::json good = engine::readDataFile(fixture)["1"];
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> breakIt;
        const char* expect;
    };
    // A sprite's last prim is base + size - 1. For the second sprite that is 2 + 2147483647 - 1 =
    // 2147483648, one more than an int holds, and a wrapped negative result would slip under the
    // upper bound. For the first sprite the last prim still fits, but base + size on the way to it
    // does not.
    const Case cases[] = {
        {"a sprite past int", [](nlohmann::json& d) { d["sprites"][1]["size"] = 2147483647; },
         "sprites entry 2: prims 2 to 2147483648 are not all prims (1 to 4)"},
        {"a sprite of 2^31 - 1 prims from the first",
         [](nlohmann::json& d) { d["sprites"][0]["size"] = 2147483647; },
         "sprites entry 1: prims 1 to 2147483647 are not all prims"},
        {"a turned rectangle 40 times the atlas",
         [](nlohmann::json& d) {
             d["uvRects"][1]["x1"] = 40;
             d["uvRects"][1]["y1"] = 40;
         },
         "uvRects entry 2: a turned rectangle must lie inside the atlas (0 to 1)"},
        {"a turned rectangle left of the atlas",
         [](nlohmann::json& d) { d["uvRects"][1]["x0"] = -1e300; },
         "uvRects entry 2: a turned rectangle must lie inside the atlas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes its own copy of the good deck, so one broken number never hides behind
        // another.
        nlohmann::json broken = good;
        c.breakIt(broken);
        std::string message;
        try {
            engine::AnimDeck deck;
            nimbo::flash::fillDeck(deck, broken, "res/x.fla");
        } catch (const std::exception& e) {
            message = e.what();
        }
        // When nothing is thrown the message stays empty and both searches fail, so accepting the
        // data fails the test too.
        EXPECT_NE(message.find("animation data \"res/x.fla\": "), std::string::npos) << message;
        EXPECT_NE(message.find(c.expect), std::string::npos) << message;
    }
}

TEST(BadInput, TrustedNumbersInTileMapsAreChecked) {
    const nlohmann::json good =
        engine::readDataFile(std::string(NIMBO_SOURCE_DIR) + "/tests/fixtures/tiled/map.json");
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        std::string error;
    };
    // The limit 16777216 is 2^24. A spacing of 2^32 - 1 would turn into -1 as a 32-bit int, and a
    // margin of 1500000000 fits an int while its double, 3000000000, does not.
    const Case cases[] = {
        {"width beyond int", [](nlohmann::json& m) { m["width"] = 1e10; },
         "m.json: \"width\" is above 16777216"},
        {"spacing of 2^32 - 1",
         [](nlohmann::json& m) { m["tilesets"][0]["spacing"] = 4294967295u; },
         "m.json: tileset 1: \"spacing\" is above 16777216"},
        {"margin whose double wraps",
         [](nlohmann::json& m) { m["tilesets"][0]["margin"] = 1500000000u; },
         "m.json: tileset 1: \"margin\" is above 16777216"},
        {"pixel height beyond int",
         [](nlohmann::json& m) {
             // Both values are exactly at the limit and pass on their own, but their product is
             // 2^48 pixels. The size of the whole map therefore needs a check besides those on the
             // single fields.
             m["height"] = 16777216;
             m["tileheight"] = 16777216;
         },
         "m.json: the map is too large: 4 x 16777216 tiles of 16 x 16777216 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json raw = good;
        c.change(raw);
        std::string message;
        try {
            nimbo::tiled::readMap(raw, "m.json");
        } catch (const std::exception& e) {
            message = e.what();
        }
        // The whole message is compared, so the file, the tileset's number counted from 1 and the
        // field must all be right; an accepted map leaves it empty and fails.
        EXPECT_EQ(message, c.error);
    }
}

// A collection of images that no layer draws needs no image size; one a
// layer draws still does.
TEST(BadInput, OnlyTilesetsThatALayerDrawsNeedTheirImageFields) {
    nlohmann::json map =
        engine::readDataFile(std::string(NIMBO_SOURCE_DIR) + "/tests/fixtures/tiled/map.json");
    // With firstgid 10 and one tile, the collection owns tile number 10 alone. It has an image per
    // tile and no image fields of its own.
    nlohmann::json collection = {{"firstgid", 10},
                                 {"name", "props"},
                                 {"columns", 0},
                                 {"tilewidth", 32},
                                 {"tileheight", 32},
                                 {"tilecount", 1},
                                 {"tiles", {{{"id", 0}, {"image", "tree.png"}}}}};
    map["tilesets"].push_back(collection);
    nimbo::tiled::MapFile read = nimbo::tiled::readMap(map, "m.json");
    // The undrawn collection is kept in the list rather than dropped, as the third tileset after
    // the fixture's two.
    EXPECT_EQ(read.tilesets.size(), 3u);
    // One cell set to 10 makes the layer draw the collection's tile, which is the only change
    // between the accepted map and the refused one.
    map["layers"][0]["data"][0] = 10;
    std::string message;
    try {
        nimbo::tiled::readMap(map, "m.json");
    } catch (const std::exception& e) {
        message = e.what();
    }
    EXPECT_EQ(message, "m.json: tileset 3: missing \"imagewidth\"");
}

// A 42-byte sound file whose header claims 2^36 - 1 frames (128 GB of samples).
TEST(BadInput, ASoundFileIsReadByItsDataNotItsHeadersFrameCount) {
    const unsigned char header[] = {
        0x66, 0x4c, 0x61, 0x43, 0x80, 0x00, 0x00, 0x22, 0x10, 0x00, 0x10, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x01, 0xf4, 0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    static_assert(sizeof(header) == 42);
    auto file = testing_support::freshDir("hugeSound") / "huge.flac";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(header), sizeof(header));
    engine::SoundFile sound;
    sound.open(file.string());
    // The header's figure is reported as it stands, while readAll returns just the samples the
    // data yields, here none. So frames() must not be used to size a buffer. The shift needs the
    // 64-bit type, since 36 places exceed an int.
    EXPECT_EQ(sound.frames(), (std::int64_t(1) << 36) - 1);
    EXPECT_TRUE(sound.readAll().empty());
}

// A screenshot never replaces a file that is not a PNG (here the configuration
// through a mistyped request), and replaces a PNG whole.
TEST(BadInput, AScreenshotIsWrittenWholeAndNeverOverAnotherKindOfFile) {
    auto dir = testing_support::makeWorkDir("shotOver");
    const std::string config = engine::readFile(dir / "config");
    // These 11 bytes are a PNG signature followed by plain text: enough to count as a PNG that may
    // be replaced, though it holds no image. The size check below tells the new picture from this
    // stub.
    std::ofstream(dir / "old.png", std::ios::binary) << "\x89PNG\r\n\x1a\nold";
    auto run = testing_support::runGame({"--headless", "--frames", "4", "--screenshot-at",
                                         "2:config", "--screenshot-at", "3:old.png"},
                                        dir);
    // The run ends with status 1 although the second request succeeds: the refusal at frame 2 does
    // not keep the screenshot at frame 3 from being written.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(
                  "ERROR: screenshot config: refusing to overwrite a file that is not a PNG image"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(engine::readFile(dir / "config"), config);
    EXPECT_GT(std::filesystem::file_size(dir / "old.png"), 100u);
    // Neither the finished screenshot nor the refused one may leave a .part file beside its
    // target.
    EXPECT_FALSE(std::filesystem::exists(dir / "old.png.part"));
    EXPECT_FALSE(std::filesystem::exists(dir / "config.part"));
}

// A text among GOTO_SCENE_RUN_ARGS reaches the screen's run as a string: the
// art viewer then opens at that file instead of the first one.
TEST(BadInput, RunArgumentsOfTheSingleSceneEntryArriveAsTexts) {
    std::string shots[2];
    const char* runArgs[2] = {"[]", "[\"resources/stickers.fla\"]"};
    for (int i = 0; i < 2; ++i) {
        // The folder is made anew for each run, because the edits below look for the original
        // values and would throw on a config already edited.
        auto dir = testing_support::makeWorkDir("runArgs");
        editConfig(dir, "\"GOTO_SCENE\": false", "\"GOTO_SCENE\": true");
        editConfig(dir, "\"GOTO_SCENE_FILE\": \"/path/to/scene\"",
                   "\"GOTO_SCENE_FILE\": \"scenes/test/artViewer\"");
        editConfig(dir, "\"GOTO_SCENE_RUN_ARGS\": []",
                   std::string("\"GOTO_SCENE_RUN_ARGS\": ") + runArgs[i]);
        auto run = testing_support::runGame(
            {"--headless", "--frames", "6", "--screenshot-at", "5:shot.png"}, dir);
        ASSERT_EQ(run.status, 0) << run.output;
        // The picture is read before the next round reuses the folder's name.
        shots[i] = engine::readFile(dir / "shot.png");
    }
    // The two runs differ only in the argument, so equal pictures would mean that both opened at
    // the first file.
    EXPECT_NE(shots[0], shots[1]) << "the file argument was ignored";
}

} // namespace badInputTest
