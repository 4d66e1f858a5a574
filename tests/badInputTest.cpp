// Outside input at its limits: option values out of range, deeply nested data
// files, long entries in messages, and threads stopped before they ever ran.
#include "engine/dataFile.h"
#include "engine/inputFile.h"
#include "engine/options.h"
#include "tests/objectsFixture.h"
#include "tests/testSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::string errorOf(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"nimbo-quiz"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    try {
        engine::parseOptions(int(argv.size()), argv.data());
    } catch (const engine::OptionError& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(BadInput, OptionNumbersOutOfRangeAreRefusedInsteadOfWrapping) {
    struct Case {
        std::vector<std::string> args;
        const char* expect; // "" when accepted
    };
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
        if (*c.expect == 0)
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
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
    EXPECT_NO_THROW(engine::parseData(std::string(limit, '[') + std::string(limit, ']'), "ok"));
    EXPECT_THROW(engine::parseData("[{\"a\": " + std::string(limit, '[') + std::string(limit, ']') +
                                       "}]",
                                   "config"),
                 std::runtime_error);
}

TEST(BadInput, ALongBadEntryIsCutShortInTheMessage) {
    const std::string longText(100000, 'x');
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
        ++ran;
        for (int i = 0; i < 1000; ++i)
            nimbo::safe::yield();
    });
    thread->stop();
    frames(3);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(nimbo::Thread::liveCount(), 0u);

    // A thread whose context is emptied in that frame, and a bare coroutine
    // released unresumed.
    auto second = nimbo::newThread(*context);
    second->run([&] { ++ran; });
    context->destroyObjects();
    frames(2);
    EXPECT_EQ(ran, 0);
    engine::Coroutine::create([&] { ++ran; }).reset();
    EXPECT_EQ(ran, 0);
}
