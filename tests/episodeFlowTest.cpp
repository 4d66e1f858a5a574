// The episode flow, played through the fixture build of the game headless at
// a fixed step: the test episodes (tests/fixtures/episodes) stand in for the
// game's, and their questions pass on a touch right of the centre and fail
// left of it (tests/fixtures/questions). Read from the log (with the desktop
// analytics stub's lines), the progress file and the screenshots.
#include "tests/gameRunSupport.h"

namespace episodeFlowTest {

using namespace testing_support;

// World places.
constexpr double PASS_X = 240, FAIL_X = -240;
constexpr double FAIL_BUTTON_Y = -241;

// Keys of every flow run: the stub's events and the test channel in the log.
Json flowKeys(Json more = Json::object()) {
    Json keys = {{"ENABLE_APSALAR_LOGS", true},
                 {"ENABLE_TEST_LOGS", true},
                 {"TEST_LOAD_RANDOM_WALK", false}};
    for (const auto& [key, value] : more.items())
        keys[key] = value;
    return keys;
}

// The title, the first episode's page, then Play.
Touches playEpisode1() {
    Touches taps;
    taps.tap(100, 320, 220).tap(200, 320, -230);
    return taps;
}

RunResult play(const std::filesystem::path& dir, int frames, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--headless", "--frames", std::to_string(frames), "--input",
                                     "input.json"};
    args.insert(args.end(), more.begin(), more.end());
    return runFixtureGame(args, dir, 120);
}

// The "score = N" of the event's data.
int scoreAfter(const std::vector<std::string>& lines, int eventLine) {
    int at = findLine(lines, "score = ", eventLine);
    if (at < 0) return -1;
    return std::stoi(lines[at].substr(lines[at].find("score = ") + 8));
}

std::string event(const std::string& name) {
    return "apsalar event called \"" + name + "\"";
}

// One whole run of the first test episode: a start over after a fail in
// scene 1, a continue after a fail in scene 2, then every scene to the end.
Touches wholeRun() {
    Touches taps = playEpisode1();
    taps.tap(260, PASS_X, 0).tap(280, FAIL_X, 0); // scene 1: pass, then fail
    taps.tap(320, 200, FAIL_BUTTON_Y);            // start over (scene 1 layout)
    taps.tap(360, PASS_X, 0).tap(380, PASS_X, 0); // scene 1 passed
    taps.tap(420, 0, 0);                          // checkpoint
    taps.tap(460, FAIL_X, 0);                     // scene 2: fail
    taps.tap(500, 250, FAIL_BUTTON_Y);            // continue
    taps.tap(560, PASS_X, 0).tap(600, 0, 0);      // scene 2 passed, checkpoint
    taps.tap(640, PASS_X, 0).tap(680, 0, 0);      // scene 3
    taps.tap(720, PASS_X, 0).tap(760, 0, 0);      // scene 4
    taps.tap(800, 0, 0).tap(830, PASS_X, 0);      // scene 5: the card, then the last question
    taps.tap(870, 0, 0);                          // the last checkpoint
    return taps;
}

TEST(EpisodeFlowRun, AWholeRunWithStartOverContinueAndTheLastScene) {
    auto dir = gameDir("flowWhole", flowKeys(), true);
    wholeRun().write(dir / "input.json");
    RunResult run = play(dir, 980, {"--screenshot-at", "970:menu.png"});
    ASSERT_EQ(run.status, 0) << run.output;
    auto lines = run.lines();

    // The run starts behind the loading screen.
    int playEp = findLine(lines, event("play_ep1"));
    int playScene = findLine(lines, event("play_ep1_sc1"));
    int sent = findLine(lines, "queue send called");
    int first = findLine(lines, "fixture question ep1_sc1_q1");
    ASSERT_GE(playEp, 0) << run.output;
    EXPECT_LT(playEp, playScene);
    EXPECT_LT(playScene, sent);
    EXPECT_LT(sent, first);

    // A fail reports its episode; the start over replays scene 1 without the
    // episode-level play event and without the loading screen's send.
    int fail = findLine(lines, event("fail"));
    ASSERT_GT(fail, first);
    EXPECT_NE(findLine(lines, "ep = 1", fail), -1);
    int startOver = findLine(lines, event("start_over_ep1"), fail);
    ASSERT_GT(startOver, fail) << run.output;
    int replay = findLine(lines, event("play_ep1_sc1"), startOver);
    EXPECT_GT(replay, startOver);
    EXPECT_EQ(countLines(lines, event("play_ep1")), 1);
    int firstAgain = findLine(lines, "fixture question ep1_sc1_q1", replay);
    EXPECT_GT(firstAgain, replay);
    // The next send is the second scene's, behind its loading screen.
    EXPECT_GT(findLine(lines, "queue send called", replay), findLine(lines, event("play_ep1_sc2")));

    // The first completion: episode pass, best time, then the scene pass,
    // with scores rounded down to 10 and 5.
    int passEpisode = findLine(lines, event("pass_ep1"));
    int best = findLine(lines, event("best_time_ep1"));
    int passScene5 = findLine(lines, event("pass_ep1_sc5"));
    ASSERT_GE(passEpisode, 0) << run.output;
    EXPECT_LT(passEpisode, best);
    EXPECT_LT(best, passScene5);
    EXPECT_EQ(scoreAfter(lines, best) % 10, 0);
    EXPECT_EQ(scoreAfter(lines, passScene5) % 5, 0);
    EXPECT_GE(scoreAfter(lines, passScene5), 0);

    // What the progress file holds after the run.
    Json episode = progress(dir)["episodes"][0];
    EXPECT_TRUE(episode["passed"].get<bool>());
    EXPECT_GT(episode["bestTime"].get<double>(), 0);
    for (const Json& scene : episode["scenes"]) {
        EXPECT_EQ(scene["totalPasses"].get<int>(), 1);
        EXPECT_GT(scene["bestTime"].get<double>(), 0);
        EXPECT_FALSE(scene["locked"].get<bool>());
    }
    Json q1 = episode["scenes"][0]["questions"][0]["steps"][0];
    EXPECT_EQ(q1["totalPasses"].get<int>(), 2);
    EXPECT_TRUE(q1["passedFirstTime"].get<bool>());
    Json q2 = episode["scenes"][0]["questions"][1]["steps"][0];
    EXPECT_EQ(q2["totalFails"].get<int>(), 1);
    EXPECT_FALSE(q2["passedFirstTime"].get<bool>());
    Json scene2 = episode["scenes"][1]["questions"][0]["steps"][0];
    EXPECT_EQ(scene2["totalFails"].get<int>(), 1);
    EXPECT_EQ(scene2["totalPasses"].get<int>(), 1);
    // The card reports nothing.
    EXPECT_EQ(episode["scenes"][4]["questions"][0]["steps"][0]["totalPasses"].get<int>(), 0);

    // Back on the main menu, on the episode's page: the green Play button.
    std::uint32_t playButton = screenshotPixel(dir / "menu.png", 800, 550);
    EXPECT_GT(green(playButton), red(playButton));
}

// The progress file at save points: before the first question, and after
// the first question's report and the first scene's pass.
TEST(EpisodeFlowRun, ProgressAtTheSavePoints) {
    struct Case {
        int frames;
        int q1Passes;
        int scene1Passes;
        bool scene2Locked;
    };
    for (const Case& c : {Case{240, 0, 0, true}, Case{270, 1, 0, true}, Case{400, 2, 1, false}}) {
        auto dir = gameDir("flowSaves" + std::to_string(c.frames), flowKeys(), true);
        wholeRun().write(dir / "input.json");
        RunResult run = play(dir, c.frames);
        ASSERT_EQ(run.status, 0) << run.output;
        Json episode = progress(dir)["episodes"][0];
        SCOPED_TRACE("after frame " + std::to_string(c.frames));
        EXPECT_TRUE(episode.contains("startDate"));
        EXPECT_TRUE(episode["scenes"][0].contains("startDate"));
        Json q1 = episode["scenes"][0]["questions"][0]["steps"][0];
        EXPECT_EQ(q1["totalPasses"].get<int>(), c.q1Passes);
        EXPECT_EQ(q1["totalTimeSpent"].get<double>() > 0, c.q1Passes > 0);
        EXPECT_EQ(episode["scenes"][0]["totalPasses"].get<int>(), c.scene1Passes);
        EXPECT_EQ(episode["scenes"][1]["locked"].get<bool>(), c.scene2Locked);
        EXPECT_FALSE(episode["passed"].get<bool>());
    }
}

TEST(EpisodeFlowRun, GivingUpReturnsToTheEpisodePage) {
    auto dir = gameDir("flowGiveUp", flowKeys(), true);
    Touches taps = playEpisode1();
    taps.tap(260, PASS_X, 0).tap(280, PASS_X, 0).tap(320, 0, 0); // scene 1 passed
    taps.tap(360, FAIL_X, 0).tap(400, -250, FAIL_BUTTON_Y);      // fail, give up
    taps.write(dir / "input.json");
    RunResult run = play(dir, 520, {"--screenshot-at", "510:menu.png"});
    ASSERT_EQ(run.status, 0) << run.output;
    auto lines = run.lines();
    EXPECT_GE(findLine(lines, event("pass_ep1_sc1")), 0) << run.output;
    EXPECT_EQ(findLine(lines, event("pass_ep1_sc2")), -1);
    EXPECT_EQ(findLine(lines, "fixture question ep1_sc3_q1"), -1);
    Json episode = progress(dir)["episodes"][0];
    EXPECT_EQ(episode["scenes"][1]["totalPasses"].get<int>(), 0);
    EXPECT_EQ(episode["scenes"][1]["questions"][0]["steps"][0]["totalFails"].get<int>(), 1);
    std::uint32_t playButton = screenshotPixel(dir / "menu.png", 800, 550);
    EXPECT_GT(green(playButton), red(playButton));
}

// DIRECT_TO_QUESTION with continue false: no main menu, the target slot over
// and over after passes and continues, and no continue spent.
TEST(EpisodeFlowRun, DirectToQuestionRepeatsItsTarget) {
    Json target = {{"ep", 1}, {"sc", 2}, {"q", 1}, {"continue", false}};
    auto dir = gameDir(
        "flowDirect",
        flowKeys({{"DIRECT_TO_QUESTION", true}, {"DIRECT_TO_QUESTION_TARGET", target}}), true);
    Touches taps;
    taps.tap(60, PASS_X, 0).tap(90, PASS_X, 0);            // two passes
    taps.tap(120, FAIL_X, 0).tap(160, 250, FAIL_BUTTON_Y); // fail, continue
    taps.tap(230, FAIL_X, 0).tap(270, 250, FAIL_BUTTON_Y); // fail, continue
    taps.tap(340, FAIL_X, 0).tap(380, 0, FAIL_BUTTON_Y);   // fail, start over
    taps.write(dir / "input.json");
    RunResult run = play(dir, 420);
    ASSERT_EQ(run.status, 0) << run.output;
    auto lines = run.lines();
    EXPECT_EQ(countLines(lines, "fixture question ep1_sc2_q1"), 5) << run.output;
    // The start over goes on at the target slot of scene 1.
    EXPECT_EQ(countLines(lines, "fixture question ep1_sc1_q1"), 1);
    EXPECT_EQ(findLine(lines, event("pass_ep1_sc2")), -1);
    int startOver = findLine(lines, event("start_over_ep1"));
    ASSERT_GE(startOver, 0);
    EXPECT_GE(findLine(lines, "continues = 3", startOver), 0);
    EXPECT_GE(findLine(lines, "sc = 2", startOver), 0);
}

// CHEAT_AUTO_PASS turns a fail into a pass in a development build; a release
// build switches it off with a warning when the first question ends.
TEST(EpisodeFlowRun, AutoPassInDevelopmentAndReleaseBuilds) {
    for (bool release : {false, true}) {
        SCOPED_TRACE(release ? "release" : "development");
        auto dir = gameDir(release ? "flowCheatRelease" : "flowCheatDev",
                           flowKeys({{"CHEAT_AUTO_PASS", true}, {"ENABLE_RES_LOGS", true}}), true);
        Touches taps = playEpisode1();
        taps.tap(260, FAIL_X, 0).tap(290, FAIL_X, 0);
        taps.write(dir / "input.json");
        std::vector<std::string> more;
        if (release) more.push_back("--release");
        RunResult run = play(dir, 330, more);
        ASSERT_EQ(run.status, 0) << run.output;
        auto lines = run.lines();
        const std::string warning = "WARNING: config.CHEAT_AUTO_PASS was true in your RELEASE "
                                    "build. You should correct this. Turning off this cheat.";
        if (release) {
            EXPECT_EQ(countLines(lines, warning), 1);
            EXPECT_EQ(countLines(lines, "auto passing question"), 0);
            EXPECT_GE(findLine(lines, event("fail")), 0); // the fail screen
            EXPECT_EQ(countLines(lines, "fixture question ep1_sc1_q2"), 0);
        } else {
            EXPECT_EQ(countLines(lines, "cheat:\tauto passing question"), 2);
            EXPECT_EQ(findLine(lines, event("fail")), -1);
            EXPECT_GE(findLine(lines, "fixture question ep1_sc1_q2"), 0);
        }
    }
}

// On Android the back key during a question asks "Exit Section?": no keeps
// the question going, yes ends the run without a result.
TEST(EpisodeFlowRun, AndroidExitSection) {
    auto dir = gameDir("flowAndroid", flowKeys(), true);
    Touches taps = playEpisode1();
    taps.back(250).tap(260, 150, -60);  // "Exit Section?" no
    taps.tap(280, PASS_X, 0);           // the question goes on: pass
    taps.back(310).tap(320, -150, -60); // yes
    taps.write(dir / "input.json");
    RunResult run =
        play(dir, 430,
             {"--platform", "android", "--view", "960x640", "--screenshot-at", "420:menu.png"});
    ASSERT_EQ(run.status, 0) << run.output;
    auto lines = run.lines();
    EXPECT_EQ(countLines(lines, "fixture question ep1_sc1_q2"), 1) << run.output;
    EXPECT_EQ(findLine(lines, "fixture question ep1_sc2"), -1);
    Json q1 = progress(dir)["episodes"][0]["scenes"][0]["questions"][0]["steps"][0];
    EXPECT_EQ(q1["totalPasses"].get<int>(), 1);
    Json q2 = progress(dir)["episodes"][0]["scenes"][0]["questions"][1]["steps"][0];
    EXPECT_EQ(q2["totalPasses"].get<int>() + q2["totalFails"].get<int>(), 0);
    std::uint32_t playButton = screenshotPixel(dir / "menu.png", 800, 550);
    EXPECT_GT(green(playButton), red(playButton));
}

// Three continues spent in scene 2: the fourth fail's Continue takes no
// touch; the start over then goes through the loading screen into scene 1
// with three continues again and without the episode-level play event.
TEST(EpisodeFlowRun, ContinuesRunOutAndAStartOverOutsideScene1) {
    auto dir = gameDir("flowContinues", flowKeys(), true);
    Touches taps = playEpisode1();
    taps.tap(260, PASS_X, 0).tap(280, PASS_X, 0).tap(320, 0, 0); // scene 1 passed
    int frame = 360;
    for (int i = 0; i < 3; ++i, frame += 100)
        taps.tap(frame, FAIL_X, 0).tap(frame + 40, 250, FAIL_BUTTON_Y); // fail, continue
    taps.tap(frame, FAIL_X, 0);                                         // the fourth fail
    taps.tap(frame + 40, 250, FAIL_BUTTON_Y);                           // Continue: nothing
    taps.tap(frame + 100, 0, FAIL_BUTTON_Y);                            // start over
    taps.tap(frame + 160, FAIL_X, 0);                                   // scene 1 again: fail
    taps.write(dir / "input.json");
    RunResult run = play(dir, frame + 220);
    ASSERT_EQ(run.status, 0) << run.output;
    auto lines = run.lines();
    EXPECT_EQ(countLines(lines, "fixture question ep1_sc2_q1"), 4) << run.output;
    int startOver = findLine(lines, event("start_over_ep1"));
    ASSERT_GE(startOver, 0);
    EXPECT_GE(findLine(lines, "continues = 0", startOver), 0);
    EXPECT_GE(findLine(lines, "sc = 2", startOver), 0);
    int replay = findLine(lines, event("play_ep1_sc1"), startOver);
    int send = findLine(lines, "queue send called", replay);
    int first = findLine(lines, "fixture question ep1_sc1_q1", replay);
    EXPECT_GT(replay, startOver);
    EXPECT_LT(send, first); // behind the loading screen
    EXPECT_GT(send, replay);
    EXPECT_EQ(countLines(lines, event("play_ep1")), 1);
    Json step = progress(dir)["episodes"][0]["scenes"][1]["questions"][0]["steps"][0];
    EXPECT_EQ(step["totalFails"].get<int>(), 4);
}

} // namespace episodeFlowTest
