// Retried loading, protected calls and the log line format.
#include "common/libs/config.h"
#include "common/libs/loadResult.h"
#include "common/libs/log.h"
#include "common/libs/safe.h"
#include "objects/globals.h"
#include "tests/testSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace safeLogTest {

using namespace nimbo;

// Replaces the platform loaders for one test.
struct FakeLoaders {
    // Copied when the object is made, so it must be declared before a test installs its own
    // loaders.
    safe::PlatformLoaders saved = safe::platformLoaders();
    ~FakeLoaders() {
        // The installed loaders and hooks capture the test's local variables by reference. Putting
        // the old ones back in the destructor keeps later tests from calling them, also when a
        // failed check leaves the test early.
        safe::platformLoaders() = saved;
        safe::setDoFileMetricFunc(nullptr);
        safe::setRequireMetricFunc(nullptr);
        safe::setLoadFileMetricFunc(nullptr);
    }
};

TEST(Safe, RetriedLoadsCountAttemptsHooksAndFirstError) {
    struct Case {
        const char* name;
        int failFirst; // attempts that fail before one succeeds (99: always)
        // Counts the successful call too: one first attempt and at most ten retries make 11.
        int expectAttempts;
        bool expectError;
    };
    const Case cases[] = {
        {"succeeds at once", 0, 1, false},
        {"fails once, then succeeds", 1, 2, false},
        {"fails ten times, then succeeds", 10, 11, false},
        {"always fails", 99, 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLoaders fake;
        int attempts = 0, hookCalls = 0;
        safe::platformLoaders().dofile = [&](const std::string& file) -> Json {
            ++attempts;
            // With failFirst 10, attempts 1 to 10 throw and the 11th returns [11]; with 99 all 11
            // attempts throw and the call gives up.
            if (attempts <= c.failFirst)
                throw Error(file + ": failure " + std::to_string(attempts));
            // The value carries its attempt number, so the result shows which attempt was handed
            // to the caller.
            return Json::array({attempts});
        };
        safe::setDoFileMetricFunc([&] { ++hookCalls; });
        if (c.expectError) {
            try {
                safe::dofile("data");
                FAIL() << "no error raised";
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "data: failure 1"); // always the first error
            }
        } else {
            Json result = safe::dofile("data");
            EXPECT_EQ(result, Json::array({c.expectAttempts}));
        }
        EXPECT_EQ(attempts, c.expectAttempts);
        // The hook reports that a call had a failure, not how many: one failure and eleven both
        // give a single call.
        EXPECT_EQ(hookCalls, c.failFirst > 0 ? 1 : 0);
    }
}

TEST(Safe, DoFileWithErrCallbackHandsOverTheFirstErrorOnce) {
    FakeLoaders fake;
    int attempts = 0;
    safe::platformLoaders().dofile = [&](const std::string&) -> Json {
        // Each failure has its own number, so finding only "attempt 1" among 11 failures shows
        // that the first error is kept and the later ones are dropped.
        throw Error("attempt " + std::to_string(++attempts));
    };
    std::vector<std::string> errors;
    auto result =
        safe::doFileWithErrCallback([&](const std::string& e) { errors.push_back(e); }, "broken");
    // The error goes to the callback instead of being raised, and the caller recognises the
    // failure by the empty result.
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(attempts, 11);
    EXPECT_EQ(errors, std::vector<std::string>{"attempt 1"});
}

TEST(Safe, LoadfileOfAMissingFileIsOneAttemptWithoutHook) {
    int hookCalls = 0;
    // Both hooks add to the same counter, so a final 0 rules out either one. This test has no
    // FakeLoaders object and must clear the hooks itself.
    safe::setLoadFileMetricFunc([&] { ++hookCalls; });
    safe::setDoFileMetricFunc([&] { ++hookCalls; });
    safe::LoadResult result = safe::loadfile("no/such/file");
    EXPECT_FALSE(result.chunk.has_value());
    // A failed loadfile raises nothing; the result has no chunk and its message names the file.
    EXPECT_NE(result.message.find("no/such/file"), std::string::npos);
    EXPECT_EQ(hookCalls, 0);
    safe::setLoadFileMetricFunc(nullptr);
    safe::setDoFileMetricFunc(nullptr);
}

TEST(Safe, DofileOfAMissingFileRaisesThePlatformMessageNamingIt) {
    try {
        safe::dofile("no-such-config");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "cannot open no-such-config: No such file or directory");
    }
}

TEST(Safe, RequireOfAnUnknownModuleNamesIt) {
    int hookCalls = 0;
    safe::setRequireMetricFunc([&] { ++hookCalls; });
    try {
        safe::require("common.libs.nothing");
        FAIL();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("module 'common.libs.nothing' not found"),
                  std::string::npos);
    }
    // Counted after the error was caught: the whole failed require reports once.
    EXPECT_EQ(hookCalls, 1);
    safe::setRequireMetricFunc(nullptr);
}

TEST(Safe, RequireOfAModuleCycleRaisesInsteadOfRecursing) {
    int aRuns = 0, bRuns = 0;
    // The two modules require each other. The inner request for a arrives while a is still
    // running, so it raises; that fails b, and b's failure in turn fails a.
    registerModule("tests.cycle.a", [&] {
        ++aRuns;
        safe::require("tests.cycle.b");
    });
    registerModule("tests.cycle.b", [&] {
        ++bRuns;
        safe::require("tests.cycle.a");
    });
    try {
        safe::require("tests.cycle.a");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "loop or previous error loading module 'tests.cycle.a'");
    }
    // Only the outer require runs a's body. If the inner requests ran it as well, this count would
    // pass 11 and the recursion would not end.
    EXPECT_EQ(aRuns, 11);
    EXPECT_EQ(bRuns, 11 * 11); // every attempt of a tries b 11 times
    // A failed load leaves no mark, which is what lets the later require run the module again.
    EXPECT_FALSE(moduleLoaded("tests.cycle.a"));
    // Once the cycle is broken the module loads.
    registerModule("tests.cycle.b", [] {});
    safe::require("tests.cycle.a");
    EXPECT_TRUE(moduleLoaded("tests.cycle.a"));
    registerModule("tests.cycle.a", [] {}); // drops the references to this test's counters
}

TEST(Safe, CallAndUnpackSkipWhatIsMissing) {
    std::function<int(int)> none;
    std::function<int(int)> twice = [](int x) { return 2 * x; };
    // An empty function gives an empty result, where calling the std::function directly would
    // throw.
    EXPECT_FALSE(safe::call(none, 3).has_value());
    EXPECT_EQ(safe::call(twice, 3), 6);
    // Null and an empty object both unpack to an empty list, so a caller can loop over the result
    // without checking first.
    EXPECT_TRUE(safe::unpack(Json()).empty());
    EXPECT_TRUE(safe::unpack(Json::object()).empty());
    EXPECT_EQ(safe::unpack(Json::array({1, "a"})).size(), 2u);
    safe::yield(); // outside any coroutine: returns at once
}

TEST(Log, LineFormatAndSwitchedChannels) {
    // The table is shared by the whole process, so it is kept here and put back at the end.
    // Starting from an empty one leaves the switched channels off.
    Json saved = config();
    config() = Json::object();
    testing_support::LogCapture capture;
    // Arguments are joined by tabs, nullptr prints as nil, and 3.0 loses its fraction and prints
    // as 3.
    print("a", 1, 2.5, true, nullptr, 3.0);
    print();
    // Without arguments only the channel's name and colon appear, with no tab after them.
    log::load();
    log::load("running osx");
    log::state("x", -7);
    log::res("hidden");
    log::resv("hidden");
    log::test("hidden");
    log::apsalar("hidden");
    // The verbose channel needs both switches: this one alone prints nothing, and the same call
    // gets through once ENABLE_RES_LOGS is on too.
    configSet("ENABLE_RES_LOGS_VERBOSE", true);
    log::resv("still hidden without ENABLE_RES_LOGS");
    configSet("ENABLE_RES_LOGS", true);
    configSet("ENABLE_TEST_LOGS", true);
    configSet("ENABLE_APSALAR_LOGS", true);
    log::res("shown", 1);
    log::resv("verbose");
    log::test("t");
    log::apsalar("a");
    makeGlobals();
    // This flag silences the channel even though its switch is on by now.
    globals->loadingTestHud = true;
    log::res("dropped while the overlay builds");
    globals.reset();
    // These three channels print although no switch has been set for them.
    log::cheat("c");
    log::histogram("h");
    log::heatmap("m");
    std::vector<std::string> expected = {"a\t1\t2.5\ttrue\tnil\t3",
                                         "",
                                         "load:",
                                         "load:\trunning osx",
                                         "state:\tx\t-7",
                                         "res:\tshown\t1",
                                         "res:\tverbose",
                                         "test:\tt",
                                         "apslr:\ta",
                                         "cheat:\tc",
                                         "histo:\th",
                                         "heatmap:\tm"};
    EXPECT_EQ(capture.lines(), expected);
    config() = saved;
}

// A switch is remembered between reads, so every way of changing the table
// must be seen by the next read: configSet, a key written through config(),
// the table replaced whole, a value that is not a switch, a table that is
// not a table of keys.
TEST(Log, ASwitchReadsEveryChangeOfTheTable) {
    Json saved = config();
    config() = Json::object();
    // One switch object serves all the rows, so a value remembered from one row would show up as a
    // wrong answer in the next.
    const ConfigSwitch tests("ENABLE_TEST_LOGS");
    const struct {
        const char* change;
        std::function<void()> make;
        // The rows must alternate between on and off, starting with on: the check before each
        // change expects the opposite of this value, and the table starts empty, which reads as
        // off.
        bool on;
    } cases[] = {
        {"set", [] { configSet("ENABLE_TEST_LOGS", true); }, true},
        {"written false", [] { config()["ENABLE_TEST_LOGS"] = false; }, false},
        {"replaced whole",
         [] {
             // A single key and value in these braces makes an object, which replaces the old
             // table together with any entry a switch had found in it.
             config() = Json{{"ENABLE_TEST_LOGS", true}};
         },
         true},
        {"not a switch", [] { config()["ENABLE_TEST_LOGS"] = "yes"; }, false},
        {"written true", [] { config()["ENABLE_TEST_LOGS"] = true; }, true},
        {"not a table", [] { config() = Json::array({true}); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        EXPECT_EQ(tests(), !c.on); // read before the change, as the log lines do
        c.make();
        EXPECT_EQ(tests(), c.on);
        EXPECT_EQ(log::testOpen(), c.on);
        EXPECT_EQ(tests(), c.on); // and again without a change
    }
    config() = saved;
}

} // namespace safeLogTest
