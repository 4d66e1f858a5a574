// The metrics recorder: labels, cells, scores, the question report and its
// order (the save before the event), and the desktop stub's lines.
#include "objects/metricMgr.h"
#include "common/libs/apsalar.h"
#include "common/libs/config.h"
#include "engine/dataFile.h"
#include "engine/device.h"
#include "objects/globals.h"
#include "objects/stateMgr.h"
#include "objects/timer.h"
#include "tests/mediaObjectsFixture.h"
#include "tests/testSupport.h"

#include <filesystem>
#include <fstream>

namespace metricMgrTest {

using namespace nimbo;

// Checks how play, pass and fail calls become event names and data, and what they leave in the
// saved progress. The fixture puts a recording client in the shared client slot, so a test calls
// metricMgr and then compares the recorded names and JSON, or the counts held by stateMgr. SetUp
// places the shared globals at episode 1, scene 2, question 3 with a new timer. Two tests do
// without the recorder: one reads the desktop stub's log, the other runs the whole game and
// searches its output.
TEST(MetricTexts, LabelsCellsAndRoundedScores) {
    EXPECT_EQ(getLabel(2, 5, 3), "ep2_sc5_q3");
    EXPECT_EQ(getLabel(1, 4, 4, 2), "ep1_sc4_q4-2");
    EXPECT_EQ(getLabel(1, 4, 4, 1), "ep1_sc4_q4-1");
    // Cells are 64 units wide and counted from 1 on each axis: 130 / 64 is 2.03, so column 3, and
    // 200 / 64 is 3.1, so row 4. The pair 63.9 and 64 pins the boundary. A missing axis becomes
    // nil without affecting the other one.
    const std::tuple<std::optional<double>, std::optional<double>, const char*> cells[] = {
        {130, 200, "3,4"},   {0, 0, "1,1"},      {63.9, 64, "1,2"},
        {959, 639, "15,10"}, {100, {}, "2,nil"}, {{}, {}, "nil,nil"}};
    for (const auto& [x, y, text] : cells)
        EXPECT_EQ(getTouchCell(x, y), text);
    // Scores go down to a multiple of the step, not to the nearest one: 37.9 with step 5 gives 35,
    // and 9.99 with step 10 gives 0.
    const std::tuple<double, double, double> scores[] = {
        {37.9, 5, 35}, {35, 5, 35}, {128.4, 10, 120}, {9.99, 10, 0}, {0, 5, 0}};
    for (const auto& [score, step, rounded] : scores)
        EXPECT_NEAR(getRoundedScore(score, step), rounded, 1e-9) << score;
}

// A recording client in place of the analytics client.
struct Recorder : apsalar::Client {
    std::vector<std::pair<std::string, Json>> events;
    // Called inside event(), after the entry is stored, so a test can look at outside state at the
    // very moment of the report.
    std::function<void()> onEvent;
    void start(const std::string&, const std::string&) override {}
    void event(const std::string& name, const Json& data) override {
        events.emplace_back(name, data);
        if (onEvent) onEvent();
    }
    std::shared_ptr<apsalar::Queue> getQueue() override { return nullptr; }
};

class MetricMgrTest : public testing_support::MediaObjectsTest {
  protected:
    void SetUp() override {
        MediaObjectsTest::SetUp();
        safe::require("objects.timer");
        context = contextMgr.newContext();
        dir = testing_support::freshDir("metrics");
        // Must be set before stateMgr.init, as the progress file gamestate.json belongs in this
        // folder; a fresh folder keeps progress from other tests out.
        engine::device().documentsDir = dir.string();
        stateMgr.reset();
        stateMgr.init(*context);
        makeGlobals();
        globals->timer = newTimer(context);
        globals->curEpisodeIndex = 1;
        globals->curSceneIndex = 2;
        globals->curQuestionIndex = 3;
        // metricMgr is shared between tests, so a step advanced by one test would otherwise carry
        // over into the next.
        metricMgr.resetQuestionStep();
        recorder = std::make_shared<Recorder>();
        apsalarClient = recorder;
    }
    void TearDown() override {
        // The client, globals, store and device settings outlive the fixture, so each is put back
        // before the base class tears down.
        apsalarClient.reset();
        globals.reset();
        stateMgr.reset();
        engine::device().documentsDir.clear();
        MediaObjectsTest::TearDown();
    }
    // Needs at least one recorded event, since back() on an empty vector is undefined.
    const Json& last() const { return recorder->events.back().second; }
    std::filesystem::path dir;
    std::shared_ptr<Recorder> recorder;
};

TEST_F(MetricMgrTest, AFirstTryPassCountsSavesAndThenReports) {
    // The event sees the pass already on disk.
    Json onDisk;
    // Reading the file from inside the callback is what proves the order: a report sent before the
    // save would find no pass there.
    recorder->onEvent = [&] { onDisk = engine::readDataFile(dir / "gamestate.json"); };
    metricMgr.passQuestion("ep1_sc2_q3", 130, 200);
    ASSERT_EQ(recorder->events.size(), 1u);
    EXPECT_EQ(recorder->events[0].first, "play_ep1_sc2_q3");
    EXPECT_EQ(
        last(),
        Json(
            {{"result", 1}, {"first_result", 1}, {"pass_coord", "3,4"}, {"fails_before_pass", 0}}));
    // Indices in the globals start at 1 and the JSON arrays at 0, so episode 1, scene 2, question
    // 3, step 1 is found at 0, 1, 2, 0.
    const Json& step = onDisk["episodes"][0]["scenes"][1]["questions"][2]["steps"][0];
    EXPECT_EQ(step["totalPasses"], 1);
    EXPECT_TRUE(step["passedFirstTime"].get<bool>());
    EXPECT_DOUBLE_EQ(step["totalTimeSpent"].get<double>(), 0.000001) << "a report at the start";

    metricMgr.passQuestionNoCoord("ep1_sc2_q3");
    // Only the first try carries first_result, and a repeated pass no longer carries
    // fails_before_pass.
    EXPECT_EQ(last(), Json({{"result", 1}, {"pass_coord", "nil,nil"}})) << "a second pass";
}

TEST_F(MetricMgrTest, AFailThenAPassOfTheSameStep) {
    metricMgr.nextQuestionStep(); // the question's second step
    metricMgr.failQuestion("ep1_sc2_q3-2", 10, 70);
    EXPECT_EQ(last(), Json({{"result", 0}, {"first_result", 0}, {"fail_coord", "1,2"}}));
    metricMgr.passQuestion("ep1_sc2_q3-2", 500, 300);
    // 500 / 64 is 7.8 and 300 / 64 is 4.7, hence cell 8,5. The fail was the first try, so this
    // pass has no first_result but counts one fail before it.
    EXPECT_EQ(last(), Json({{"result", 1}, {"pass_coord", "8,5"}, {"fails_before_pass", 1}}));
    // Fails and passes both count as tries, and they are kept per step: step 2 has two, step 1
    // none.
    EXPECT_EQ(stateMgr.getEpisodeSceneQuestionTotalTries(1, 2, 3, 2), 2);
    EXPECT_EQ(stateMgr.getEpisodeSceneQuestionTotalTries(1, 2, 3, 1), 0);
}

TEST_F(MetricMgrTest, AMissingCoordinateWarnsAndReportsNil) {
    testing_support::LogCapture log;
    metricMgr.passQuestion("ep1_sc2_q3", 100, std::nullopt);
    EXPECT_TRUE(log.contains("METRICS WARNING:"));
    EXPECT_TRUE(log.contains("passQuestion called with nil x or y"));
    EXPECT_TRUE(log.contains("label = \"ep1_sc2_q3\""));
    // The warning names the source file of the caller, which leads to the call that lacks a
    // coordinate.
    EXPECT_TRUE(log.contains("metricMgrTest.cpp"));
    EXPECT_EQ(last()["pass_coord"], "2,nil");
    log.clear();
    // This variant declares that there is no coordinate, so nil is expected and draws no warning.
    metricMgr.failQuestionNoCoord("ep1_sc2_q3");
    EXPECT_FALSE(log.contains("METRICS WARNING:"));
}

TEST_F(MetricMgrTest, AReportWithoutAnEpisodeRunIsSkipped) {
    globals->timer.reset();
    testing_support::LogCapture log;
    metricMgr.passQuestion("ep1_sc2_q3", 1, 1);
    EXPECT_TRUE(log.contains("skipped"));
    EXPECT_TRUE(recorder->events.empty());
    // The skip covers the progress store as well as the event: no try is counted.
    EXPECT_EQ(stateMgr.getEpisodeSceneQuestionTotalTries(1, 2, 3, 1), 0);
}

TEST_F(MetricMgrTest, SceneEpisodeAndMenuEventsCarryTheirData) {
    // Of these three calls only the first also reports play_ep1: it has both scene 1 and the true
    // flag.
    metricMgr.playScene(1, 1, true);
    metricMgr.playScene(1, 1, false);
    metricMgr.playScene(1, 3, true);
    stateMgr.passEpisodeScene(1, 2);
    metricMgr.passScene(1, 2, 1, 37.9);
    metricMgr.episodeBestTime(2, 128.4);
    metricMgr.episodeHighScore(2, 99);
    metricMgr.startOver(1, 4, 2);
    metricMgr.fail(3);
    metricMgr.skip("balloon-hint");
    // Each refusal adds one to the stored count; accepting reports that count, here 2, and sets it
    // back to zero.
    metricMgr.clickReviewPopUp(false);
    metricMgr.clickReviewPopUp(false);
    EXPECT_EQ(stateMgr.getPopUpImpBeforeReview(), 2);
    metricMgr.clickReviewPopUp(true);
    EXPECT_EQ(stateMgr.getPopUpImpBeforeReview(), 0);
    metricMgr.clickSoundToggle();
    const std::vector<std::pair<std::string, Json>> expected = {
        {"play_ep1", nullptr},
        {"play_ep1_sc1", nullptr},
        {"play_ep1_sc1", nullptr},
        {"play_ep1_sc3", nullptr},
        {"pass_ep1_sc2",
         {{"start_sc", 1}, {"score", 35.0}, {"total_passes", 1}, {"first_time", 1}}},
        {"best_time_ep2", {{"score", 120.0}}},
        {"high_score_ep2", {{"score", 90.0}}},
        {"start_over_ep1", {{"sc", 4}, {"continues", 2}}},
        {"fail", {{"ep", 3}}},
        {"skip", {{"label", "balloon-hint"}}},
        {"clk_review_popup", {{"result", 0}}},
        {"clk_review_popup", {{"result", 0}}},
        {"clk_review_popup", {{"result", 1}, {"imp_before_review", 2}}},
        {"clk_sound", {{"value", 1}}},
    };
    // Comparing the whole list also checks the order and that no extra event was sent.
    EXPECT_EQ(recorder->events, expected);
}

TEST_F(MetricMgrTest, TheDesktopStubLogsEachEventBetweenBarsWithItsData) {
    configSet("ENABLE_APSALAR_LOGS", true);
    apsalarClient = apsalar::newDesktopStub();
    // Capturing starts after the stub is made, so only the lines of the two calls below are
    // compared.
    testing_support::LogCapture log;
    metricMgr.failQuestion("ep1_sc2_q3", 130, 200);
    metricMgr.send();
    configSet("ENABLE_APSALAR_LOGS", false);
    // Data keys come out in alphabetical order, with strings quoted and numbers bare. Each block
    // has its own blank line at both ends, hence the two in a row between them.
    const std::vector<std::string> want = {
        "",
        std::string(64, '-'),
        "apslr:\tapsalar event called \"play_ep1_sc2_q3\"",
        "apslr:\twith data:",
        "apslr:\t\tfail_coord = \"3,4\"",
        "apslr:\t\tfirst_result = 0",
        "apslr:\t\tresult = 0",
        std::string(64, '-'),
        "",
        "",
        std::string(64, '-'),
        "apslr:\tqueue send called",
        std::string(64, '-'),
        "",
    };
    EXPECT_EQ(log.lines(), want);
}

TEST(MetricGame, TheGameStartsTheRecorderInTestModeBeforeTheProgressStore) {
    // The whole game with the apslr: channel open: init's lines show the stub.
    auto work = testing_support::makeWorkDir("metric-game");
    Json config = engine::readDataFile(work / "config");
    config[0]["ENABLE_APSALAR_LOGS"] = true;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the game starts.
    std::ofstream(work / "config") << config.dump();
    testing_support::RunResult run =
        testing_support::runGame({"--headless", "--frames", "2"}, work);
    ASSERT_EQ(run.status, 0) << run.output;
    std::size_t disabled = run.output.find("apslr:\tapsalar is disabled on this platform");
    std::size_t test = run.output.find("apslr:\tapsalar is in test mode");
    std::size_t state = run.output.find("state:\tcreating new game state");
    EXPECT_NE(disabled, std::string::npos);
    EXPECT_LT(disabled, test);
    EXPECT_LT(test, state) << "the recorder starts before the progress store";
}

} // namespace metricMgrTest
