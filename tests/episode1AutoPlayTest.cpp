// The automatic player (TEST_AI) from the main menu through the first two
// scenes of episode 1: it reads only the published test hooks, and passes
// every question at the first try.
#include "tests/questionRunSupport.h"

namespace episode1AutoPlayTest {

using namespace testing_support;

TEST(Episode1AutoPlay, PassesScenes1And2FromTheMainMenu) {
    auto dir = gameDir("autoPlay", {{"ENABLE_APSALAR_LOGS", true},
                                    {"ENABLE_TEST_LOGS", true},
                                    {"TEST_LOAD_RANDOM_WALK", false},
                                    {"TEST_AI", true}});
    RunResult run = runGame({"--headless", "--seed", "7", "--frames", "2700"}, dir, 240);
    ASSERT_EQ(run.status, 0) << run.output;
    auto lines = run.lines();
    for (auto [sc, slots] : {std::pair{1, 6}, std::pair{2, 4}})
        for (int q = 1; q <= slots; ++q)
            EXPECT_GE(findLine(lines, "decided to pass episode 1, scene " + std::to_string(sc) +
                                          ", question " + std::to_string(q)),
                      0)
                << sc << " " << q;
    // Ten reports (the card makes none, the drop tower two), every one a first-time pass.
    std::vector<Report> plays = reports(lines, "play_ep1_sc1_q");
    for (const Report& report : reports(lines, "play_ep1_sc2_q"))
        plays.push_back(report);
    std::vector<std::string> names;
    for (const Report& report : plays) {
        names.push_back(report.name);
        EXPECT_EQ(report.get("result"), "1") << report.name;
        EXPECT_EQ(report.get("first_result"), "1") << report.name;
    }
    std::vector<std::string> expected;
    for (int sc : {1, 2})
        for (int q = 1; q <= 5; ++q)
            expected.push_back("play_ep1_sc" + std::to_string(sc) + "_q" + std::to_string(q));
    EXPECT_EQ(names, expected) << run.output;
    EXPECT_GE(findLine(lines, "apsalar event called \"pass_ep1_sc1\""), 0);
    EXPECT_GE(findLine(lines, "apsalar event called \"pass_ep1_sc2\""), 0);

    // One first-time pass per step in the progress file.
    Json saved = progress(dir);
    struct Step {
        int sc, slot, step;
    };
    for (Step s : {Step{1, 1, 1},
                   {1, 2, 1},
                   {1, 3, 1},
                   {1, 4, 1},
                   {1, 5, 1},
                   {2, 1, 1},
                   {2, 2, 1},
                   {2, 3, 1},
                   {2, 3, 2},
                   {2, 4, 1}}) {
        Json step = progressStep(saved, s.sc, s.slot, s.step);
        SCOPED_TRACE(step.dump());
        EXPECT_TRUE(step["passedFirstTime"].get<bool>());
        EXPECT_EQ(step["totalPasses"].get<int>(), 1);
        EXPECT_EQ(step["totalFails"].get<int>(), 0);
    }
}

} // namespace episode1AutoPlayTest
