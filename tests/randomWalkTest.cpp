// The random-walk test mode through the fixture build of the game, headless
// at a fixed step with a fixed seed, over the test episodes standing in for
// episodes 1 and 2: the walk enters both episodes, passes, fails, starts
// over and finishes, and nothing raises. One minute of game time by default;
// NIMBO_WALK_MINUTES sets another length (./nimbo.sh walk runs 20).
#include "tests/gameRunSupport.h"

#include <cctype>
#include <cstdlib>

namespace randomWalkTest {

using namespace testing_support;

int walkMinutes() {
    const char* minutes = std::getenv("NIMBO_WALK_MINUTES");
    return minutes && std::atoi(minutes) > 0 ? std::atoi(minutes) : 1;
}

bool mentionsError(std::string line) {
    for (char& c : line)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return line.find("error") != std::string::npos || line.find("not found") != std::string::npos;
}

TEST(RandomWalkRun, WalksBothTestEpisodesWithoutAnError) {
    const int minutes = walkMinutes();
    auto dir = gameDir("randomWalk",
                       {{"TEST_LOAD_RANDOM_WALK", true},
                        {"TEST_FILTER_CONSOLE", true},
                        {"ENABLE_TEST_LOGS", true},
                        {"ENABLE_CONTEXT_REPORT", false},
                        {"CHEAT_INFINITE_CONTINUES", false}},
                       true);
    RunResult run = runFixtureGame(
        {"--headless", "--seed", "20261227", "--frames", std::to_string(minutes * 3600)}, dir,
        minutes * 600 + 120);
    ASSERT_EQ(run.status, 0) << run.output.substr(
        run.output.size() > 4000 ? run.output.size() - 4000 : 0);
    auto lines = run.lines();
    for (const std::string& line : lines)
        EXPECT_FALSE(mentionsError(line)) << line;

    // The walk's own lines: infinite continues from the first menu on, both
    // episodes entered, and scenes beyond the first reached.
    EXPECT_EQ(countLines(lines, "test:\tturned on infinite continues"), 1);
    EXPECT_GT(countLines(lines, "test:\tepisode 1, scene 1"), 0);
    EXPECT_GT(countLines(lines, "test:\tepisode 2, scene 1"), 0);
    EXPECT_GT(countLines(lines, "test:\tepisode 1, scene 3"), 0);

    // The progress file: questions passed and failed, scenes passed.
    Json episodes = progress(dir)["episodes"];
    int passes = 0, fails = 0, scenePasses = 0;
    for (int e = 0; e < 2; ++e)
        for (const Json& scene : episodes[e]["scenes"]) {
            scenePasses += scene["totalPasses"].get<int>();
            for (const Json& question : scene["questions"])
                for (const Json& step : question["steps"]) {
                    passes += step["totalPasses"].get<int>();
                    fails += step["totalFails"].get<int>();
                }
        }
    // The walk presets results without reports: the counters stay 0, and
    // only the bookkeeping of scene passes shows.
    EXPECT_EQ(passes + fails, 0);
    EXPECT_GT(scenePasses, 0);
}

} // namespace randomWalkTest
