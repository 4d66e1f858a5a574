// The game binary's start-up, run headless: the order of its log lines, its
// screenshot, and what a missing or broken configuration does.
#include "tests/testSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace startupTest {

using testing_support::runGame;

// Index of the first line equal to `line`, or -1.
int indexOf(const std::vector<std::string>& lines, const std::string& line) {
    auto it = std::find(lines.begin(), lines.end(), line);
    // A missing line gives -1, which sorts below any found position, so the callers check that an
    // index is 0 or more before its order with another one means anything.
    return it == lines.end() ? -1 : int(it - lines.begin());
}

TEST(Startup, HeadlessRunPrintsTheStartLinesInOrderAndWritesAScreenshot) {
    auto dir = testing_support::makeWorkDir("startup");
    auto shot = dir / "shot.png";
    // The screenshot name is relative and the image is then loaded from dir, so the game has to
    // run with dir as its working directory.
    auto run = runGame({"--headless", "--frames", "30", "--screenshot-at", "29:shot.png"}, dir);
    ASSERT_EQ(run.status, 0) << run.output;
    auto lines = run.lines();
    const std::string rule(64, '=');
    int osx = indexOf(lines, "load:\trunning osx");
    int label = indexOf(lines, "load:\tNimbo Quiz 2 - DEV MODE");
    ASSERT_GE(osx, 0) << run.output;
    // The blank line and the rule sit at label - 2 and label - 1. With at least 3 lines before the
    // label, both reads stay in range and there is still room for the osx line ahead of them.
    ASSERT_GE(label, 3) << run.output;
    EXPECT_LT(osx, label);
    EXPECT_EQ(lines[label - 2], "");
    EXPECT_EQ(lines[label - 1], rule);
    EXPECT_EQ(lines[label + 1], rule);
    EXPECT_EQ(lines[label + 2], "");

    SDL_Surface* image = IMG_Load(shot.c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 960);
    EXPECT_EQ(image->h, 640);
    SDL_FreeSurface(image);
}

// Both files ask for the histogram, yet the release run has to turn it off and warn, while the dev
// run in the same folder has to keep it on. The two application names prove which file each run
// loaded.
TEST(Startup, ReleaseBuildReadsDefaultConfigAndClearsTheHistogram) {
    auto dir = testing_support::makeWorkDir("release");
    // Switch the histogram on in both files.
    for (const char* name : {"config", "default.config"}) {
        std::ifstream in(dir / name);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        auto at = text.find("\"ENABLE_HISTOGRAM\": false");
        // The test stops here if the setting is not spelled exactly this way, because replace
        // would throw on npos.
        ASSERT_NE(at, std::string::npos);
        // 25 is the length of the searched text: 18 for the quoted key, 2 for the colon and space,
        // 5 for false. The 14 below is likewise the quoted name with its two quotes.
        text.replace(at, 25, "\"ENABLE_HISTOGRAM\": true");
        // Only the release file's name tells which of the two a run read.
        if (std::string(name) == "default.config") {
            auto app = text.find("\"Nimbo Quiz 2\"");
            ASSERT_NE(app, std::string::npos);
            text.replace(app, 14, "\"Release Quiz\"");
        }
        // The temporary stream closes at the end of the statement, so the whole text is on disk
        // before the game starts.
        std::ofstream(dir / name, std::ios::trunc) << text;
    }
    auto release = runGame({"--headless", "--frames", "2", "--release"}, dir);
    ASSERT_EQ(release.status, 0) << release.output;
    auto lines = release.lines();
    int label = indexOf(lines, "load:\tRelease Quiz - RELEASE MODE");
    EXPECT_GE(label, 0) << release.output;
    int warning =
        indexOf(lines, "histo:\tWARNING: config.ENABLE_HISTOGRAM was true in your RELEASE "
                       "build. You should correct this. Disabling histogram "
                       "automatically to protect performance.");
    EXPECT_GE(warning, 0) << release.output;
    EXPECT_LT(warning, label); // the histogram comes first, then the label
    EXPECT_EQ(indexOf(lines, "histo:\thistogram enabled"), -1);

    // Without --release the same folder gives the name from config, which still reads Nimbo Quiz
    // 2.
    auto dev = runGame({"--headless", "--frames", "2"}, dir);
    ASSERT_EQ(dev.status, 0) << dev.output;
    int enabled = indexOf(dev.lines(), "histo:\thistogram enabled");
    EXPECT_GE(enabled, 0) << dev.output;
    EXPECT_GT(indexOf(dev.lines(), "load:\tNimbo Quiz 2 - DEV MODE"), enabled);
}

TEST(Startup, MissingOrBrokenConfigurationStopsWithAnErrorNamingTheFile) {
    struct Case {
        const char* name;
        const char* contents; // nullptr: the file is missing
        const char* expect;
    };
    // The cases go from no file, through text that does not parse and a list without a leading
    // table, to a valid table that lacks the window size. In that last case the absent numbers
    // show up in the message as 0 x 0.
    const Case cases[] = {
        {"missing", nullptr, "ERROR: cannot open config: No such file or directory"},
        {"broken", "[ { \"APP_NAME\": \"x\", ", "ERROR: config: parse error at line 1"},
        {"not a table", "[ 7.4 ]",
         "ERROR: config: the first value of a configuration file must be a table"},
        {"no window size", "[ { \"USE_BIG_WINDOW\": true, \"APP_NAME\": \"x\" }, 7.4 ]",
         "ERROR: cannot open a display of 0 x 0 pixels: USE_BIG_WINDOW_WIDTH and "
         "USE_BIG_WINDOW_HEIGHT of the configuration must be positive numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = testing_support::makeWorkDir("badconfig");
        // The work folder comes with a config of its own, so it is removed first; otherwise the
        // missing case would start normally.
        std::filesystem::remove(dir / "config");
        if (c.contents) std::ofstream(dir / "config") << c.contents;
        auto run = runGame({"--headless", "--frames", "5"}, dir, 20);
        EXPECT_NE(run.status, 0);
        // A run that hangs would also satisfy the nonzero check above, so the status for a timeout
        // is ruled out separately.
        EXPECT_NE(run.status, 124) << "timed out";
        EXPECT_NE(run.output.find(c.expect), std::string::npos) << run.output;
    }
}

// A screenshot that was asked for and not written fails the run, naming it.
TEST(Startup, AScreenshotNotWrittenFailsTheRun) {
    struct Case {
        const char* name;
        const char* request;
        const char* expect;
    };
    // Frame 2 lies within the 5 frames but its folder does not exist, while frame 9 is never
    // reached. Both runs also ask for first.png at frame 1.
    const Case cases[] = {
        {"unwritable", "2:no/such/folder/shot.png", "ERROR: "},
        {"after the last frame", "9:late.png",
         "ERROR: screenshot late.png not taken: the run ended before frame 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = testing_support::makeWorkDir("shots");
        auto run = runGame({"--headless", "--frames", "5", "--screenshot-at", "1:first.png",
                            "--screenshot-at", c.request},
                           dir);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(c.expect), std::string::npos) << run.output;
        // A failed request must not cost the run the screenshot it took earlier.
        EXPECT_TRUE(std::filesystem::exists(dir / "first.png"));
    }
}

TEST(Startup, OptionsAreCheckedAndHelpListsThem) {
    auto help = runGame({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option :
         {"--headless", "--frames", "--screenshot-at", "--platform", "--release", "--documents",
          "--seed", "--input", "--fixed-step", "--renderer"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    auto bad = runGame({"--platform", "amiga"});
    // A rejected option ends with status 2, which keeps it apart from the 1 of a run whose
    // screenshot failed.
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("unknown platform 'amiga'"), std::string::npos);
    auto badFrames = runGame({"--frames", "x"});
    EXPECT_EQ(badFrames.status, 2);
    auto badRenderer = runGame({"--renderer", "fast"});
    EXPECT_EQ(badRenderer.status, 2);
    EXPECT_NE(badRenderer.output.find("--renderer: expected software or accelerated, got 'fast'"),
              std::string::npos)
        << badRenderer.output;
}

} // namespace startupTest
