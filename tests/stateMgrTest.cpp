// The progress store: its new tree, migrations, loading of broken files,
// the save protocol and the pure functions.
#include "objects/stateMgr.h"
#include "engine/calendarClock.h"
#include "engine/dataFile.h"
#include "engine/device.h"
#include "tests/objectsFixture.h"
#include "tests/testSupport.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace stateMgrTest {

using namespace nimbo;
namespace fs = std::filesystem;

std::string readText(const fs::path& file) {
    return engine::readFile(file);
}
void writeText(const fs::path& file, const std::string& text) {
    // Binary mode keeps the bytes as given, which the comparisons of truncated files depend on.
    // The temporary stream closes before the function returns, so a following init reads the full
    // text.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

struct Counts {
    int episodes = 0, scenes = 0, questions = 0, steps = 0, locked = 0;
};
// Walks the tree from episodes down to questions and adds up each level. Steps are counted by the
// size of their list, without looking into the records.
Counts countRecords(const Json& tree) {
    Counts c;
    for (const Json& e : tree["episodes"]) {
        ++c.episodes;
        for (const Json& s : e["scenes"]) {
            ++c.scenes;
            // The bool adds 0 or 1. get<bool> throws on a value of another type, so a tree with a
            // malformed flag fails the test instead of being miscounted.
            c.locked += s["locked"].get<bool>();
            for (const Json& q : s["questions"]) {
                ++c.questions;
                c.steps += int(q["steps"].size());
            }
        }
    }
    return c;
}

// Gives each test its own documents folder and an unloaded store. stateMgr and the device settings
// are global and outlive a test, so both ends of the fixture reset them; otherwise one test's tree
// or path would leak into the next.
class StateMgrTest : public testing_support::ObjectsTest {
  protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        dir = testing_support::freshDir(
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The path has to be set before init, which looks for the progress files in this folder.
        engine::device().documentsDir = dir.string();
        stateMgr.reset();
    }
    void TearDown() override {
        stateMgr.reset();
        engine::device().documentsDir.clear();
        ObjectsTest::TearDown();
    }
    // Stands for a restart of the game: the tree in memory is dropped first, so whatever a test
    // sees afterwards came from the files or was newly made.
    void init() {
        stateMgr.reset();
        stateMgr.init(*context);
    }
    fs::path main() const { return dir / "gamestate.json"; }
    fs::path backup() const { return dir / "gamestate.json.bak"; }
    // A saved tree with one pass recorded, as a later start finds it.
    std::string savedWithProgress() {
        init();
        stateMgr.passEpisodeSceneQuestion(1, 1, 2, 1);
        stateMgr.passEpisodeScene(1, 1);
        EXPECT_TRUE(stateMgr.save());
        return readText(main());
    }
    fs::path dir;
};

TEST_F(StateMgrTest, AFirstStartMakesTheFullTreeAndBothFilesHoldIt) {
    testing_support::LogCapture log;
    init();
    // The capture has to exist before init to catch this line, and at(0) throws if nothing was
    // logged.
    EXPECT_EQ(log.lines().at(0), "state:\tcreating new game state");
    Counts c = countRecords(stateMgr.tree());
    EXPECT_EQ(c.episodes, 3);
    EXPECT_EQ(c.scenes, 15);
    EXPECT_EQ(c.questions, 76);
    EXPECT_EQ(c.steps, 85);
    EXPECT_EQ(c.locked, 12) << "only scene 1 of each episode is open";
    // Episodes and scenes count from 1 in the store's methods but from 0 in the tree, so this asks
    // about episodes[1].scenes[0].
    EXPECT_FALSE(stateMgr.getEpisodeSceneLocked(2, 1));
    EXPECT_EQ(stateMgr.tree()["version"], 2.4);
    EXPECT_EQ(stateMgr.tree()["haveRatedAppVersion"], 3);
    EXPECT_TRUE(stateMgr.getSoundOn());
    EXPECT_EQ(readText(main()), readText(backup()));
    EXPECT_EQ(engine::readDataFile(main()), stateMgr.tree());
}

TEST_F(StateMgrTest, ARestartFindsTheSavedStateAndKeepsUnknownKeys) {
    std::string text = savedWithProgress();
    Json tree = engine::parseData(text, "saved");
    tree["playerNote"] = "keep me";
    // nlohmann's JSON turns this list into an array, not an object, since its items are not pairs
    // that begin with a string. One unknown key sits at the root and one deep in a scene, so
    // keeping only the top level would not be enough.
    tree["episodes"][0]["scenes"][0]["custom"] = {1, 2};
    writeText(main(), tree.dump());
    testing_support::LogCapture log;
    init();
    EXPECT_TRUE(log.contains("found saved game state"));
    EXPECT_FALSE(log.contains("creating new game state"));
    EXPECT_EQ(stateMgr.getEpisodeSceneQuestionTotalPasses(1, 1, 2, 1), 1);
    // Read from disk and not from memory, to show that the unknown keys are still in the file
    // after the restart.
    Json saved = engine::readDataFile(main());
    EXPECT_EQ(saved["playerNote"], "keep me");
    EXPECT_EQ(saved["episodes"][0]["scenes"][0]["custom"], Json({1, 2}));
}

// Ages a current tree by hand, one change for each migration, writes it as the main file and loads
// it again. All changes go through one init, so the migrations also have to work side by side.
TEST_F(StateMgrTest, MigrationsConvertAnOlderTree) {
    init();
    Json tree = stateMgr.tree();
    // A one-step question record for a slot that now has 3 steps (file 18).
    Json& q = tree["episodes"][0]["scenes"][3]["questions"][3];
    // A list of pairs that begin with strings becomes an object. The assignment replaces the whole
    // record, so its steps list is gone and the totals sit directly on the question.
    q = {{"passedFirstTime", true}, {"totalPasses", 2}, {"totalFails", 0}, {"totalTimeSpent", 7.5}};
    // A passed scene without a rating: older bounds (35/55) give 3, current (19/39) 2.
    Json& scene = tree["episodes"][0]["scenes"][3];
    scene.erase("bestStarRating");
    scene["totalPasses"] = 1;
    scene["bestTime"] = 30;
    tree["haveRatedApp"] = true;
    // The rating was given for version 2 and the store is at 3, so the flag is expected to come
    // back as false together with the new version number.
    tree["haveRatedAppVersion"] = 2;
    // A passed episode without a best time whose scenes all have one.
    Json& episode = tree["episodes"][1];
    episode.erase("bestTime");
    episode["passed"] = true;
    // The five scenes get 10, 11, 12, 13 and 14, and their sum of 60 is what the migration should
    // store as the episode's best time.
    for (int s = 0; s < 5; ++s)
        episode["scenes"][s]["bestTime"] = 10 + s;
    tree.erase("popUpImpBeforeReview");
    tree.erase("showSkipButton");
    writeText(main(), tree.dump());
    init();
    const Json& steps = stateMgr.tree()["episodes"][0]["scenes"][3]["questions"][3]["steps"];
    // An ASSERT, because indexing a constant JSON array past its end is undefined behaviour.
    ASSERT_EQ(steps.size(), 3u);
    // The old totals move into the first step and the two added steps start blank. The player's 2
    // passes and 7.5 seconds are therefore kept once and not repeated per step.
    EXPECT_EQ(steps[0]["totalPasses"], 2);
    EXPECT_EQ(steps[0]["totalTimeSpent"], 7.5);
    EXPECT_EQ(steps[1]["totalPasses"], 0);
    EXPECT_FALSE(steps[2]["passedFirstTime"].get<bool>());
    EXPECT_FALSE(steps[0].contains("steps"));
    EXPECT_EQ(stateMgr.tree()["episodes"][0]["scenes"][3]["bestStarRating"], 3);
    EXPECT_EQ(stateMgr.getEpisodeSceneStarRating(1, 4), 3) << "a rating never goes down";
    EXPECT_FALSE(stateMgr.getHaveRatedApp());
    EXPECT_EQ(stateMgr.tree()["haveRatedAppVersion"], 3);
    EXPECT_EQ(stateMgr.getEpisodeBestTime(2), 60);
    EXPECT_EQ(stateMgr.getPopUpImpBeforeReview(), 0);
    EXPECT_EQ(stateMgr.getShowSkipButton("balloon-hint"), std::nullopt);
}

TEST_F(StateMgrTest, AnOutOfDateVersionIsReplacedByANewTree) {
    // Json() stands for a tree without the key. A number or a string that is wholly a number is
    // accepted from 2.4 upwards, so 2.5 stays, while "2.4x" and the boolean count as out of date.
    const std::pair<Json, bool> cases[] = {{2.3, true},    {Json(), true}, {"2.4", false},
                                           {"2.4x", true}, {2.5, false},   {true, true}};
    for (const auto& [version, outOfDate] : cases) {
        // Each round builds on the files the previous one left, so the order of the cases matters.
        // After "2.4" is accepted the next save holds two passes, and only the rejection of "2.4x"
        // brings the count back to zero before 2.5. Two accepted cases in a row would read 2 here,
        // not 1.
        std::string text = savedWithProgress();
        Json tree = engine::parseData(text, "saved");
        if (version.is_null())
            tree.erase("version");
        else
            tree["version"] = version;
        writeText(main(), tree.dump());
        testing_support::LogCapture log;
        init();
        EXPECT_TRUE(log.contains("found saved game state")) << version;
        EXPECT_EQ(log.contains("game state is out of date"), outOfDate) << version;
        EXPECT_EQ(log.contains("creating new game state"), outOfDate) << version;
        EXPECT_EQ(stateMgr.getEpisodeSceneTotalPasses(1, 1), outOfDate ? 0 : 1) << version;
        // An old version is not treated as damage: the tree is replaced without a copy being set
        // aside.
        EXPECT_FALSE(fs::exists(dir / "gamestate.json.corrupt")) << version;
    }
}

TEST_F(StateMgrTest, ABrokenMainFileFallsBackToTheBackupAndIsKeptAside) {
    std::string good = savedWithProgress();
    Json wrongType = engine::parseData(good, "saved");
    // The text still parses, so this case fails only if the loader checks the types of values as
    // well as the syntax.
    wrongType["episodes"][0]["scenes"][1]["totalPasses"] = "many";
    struct Case {
        const char* name;
        std::optional<std::string> main; // nothing: the main file is missing
        bool goodBackup;
    };
    const Case cases[] = {
        {"missing", std::nullopt, true},
        {"empty", "", true},
        {"truncated", good.substr(0, good.size() / 2), true},
        {"wrong type", wrongType.dump(), true},
        {"missing, no backup", std::nullopt, false},
        {"truncated, broken backup", good.substr(0, 40), false},
    };
    for (const Case& c : cases) {
        // Clears the saved files and the .corrupt copies of the previous case, which would
        // otherwise satisfy the checks below.
        for (const auto& entry : fs::directory_iterator(dir))
            fs::remove(entry.path());
        // A broken backup is the good text without its last 9 bytes, so it ends before the tree is
        // closed.
        writeText(backup(), c.goodBackup ? good : good.substr(0, good.size() - 9));
        if (c.main) writeText(main(), *c.main);
        testing_support::LogCapture log;
        init();
        bool restored = c.goodBackup;
        // Expected with a broken backup too: the line reports the attempt, and only the absence of
        // a new tree shows that it worked.
        EXPECT_TRUE(log.contains("restoring game state from backup")) << c.name;
        EXPECT_EQ(log.contains("creating new game state"), !restored) << c.name;
        EXPECT_EQ(stateMgr.getEpisodeSceneTotalPasses(1, 1), restored ? 1 : 0) << c.name;
        // Whichever way the tree was obtained, init ends with both files equal, so the next start
        // has a usable backup again.
        EXPECT_EQ(readText(main()), readText(backup())) << c.name;
        if (c.main) {
            EXPECT_TRUE(log.contains("error loading game state: ")) << c.name;
            // The damaged text is kept byte for byte. A missing main file has nothing to keep,
            // hence the condition.
            EXPECT_EQ(readText(dir / "gamestate.json.corrupt"), *c.main) << c.name;
        }
        if (!c.goodBackup) {
            EXPECT_EQ(readText(dir / "gamestate.json.bak.corrupt"), good.substr(0, good.size() - 9))
                << c.name;
        }
    }
}

TEST_F(StateMgrTest, AMainFileTruncatedAtAnyByteLoadsTheBackupsProgress) {
    std::string good = savedWithProgress();
    // The step is just over a 23rd of the size, which gives at most 23 cuts from the empty file
    // onwards. For 2300 bytes it is 101, so the cuts are 0, 101 and so on up to 2222. The
    // condition always leaves off at least three bytes, so the end of the tree is missing each
    // time.
    for (std::size_t cut = 0; cut + 2 < good.size(); cut += good.size() / 23 + 1) {
        for (const auto& entry : fs::directory_iterator(dir))
            fs::remove(entry.path());
        writeText(backup(), good);
        writeText(main(), good.substr(0, cut));
        init();
        // The main file is unusable at every cut, so this pass can only have come from the backup.
        EXPECT_EQ(stateMgr.getEpisodeSceneQuestionTotalPasses(1, 1, 2, 1), 1) << "cut at " << cut;
        EXPECT_EQ(readText(dir / "gamestate.json.corrupt"), good.substr(0, cut));
    }
}

TEST_F(StateMgrTest, AFailedSaveLogsKeepsThePreviousFileAndTheTreeInMemory) {
    std::string previous = savedWithProgress();
    // This pass exists only in memory until a save succeeds, which lets the test tell the tree
    // from the files.
    stateMgr.passEpisodeScene(1, 2);
    fs::create_directory(dir / "gamestate.json.tmp"); // the temporary file cannot be made
    testing_support::LogCapture log;
    EXPECT_FALSE(stateMgr.save());
    EXPECT_TRUE(
        log.contains("state:\tsave to \"" + main().string() + "\" failed. restoring backup."));
    EXPECT_EQ(readText(main()), previous);
    EXPECT_EQ(readText(backup()), previous);
    // The failed save must not roll back the tree: the new pass is still there and goes out once
    // the obstacle is removed.
    EXPECT_EQ(stateMgr.getEpisodeSceneTotalPasses(1, 2), 1);
    fs::remove(dir / "gamestate.json.tmp");
    EXPECT_TRUE(stateMgr.save()) << "the change goes out with the next save";
    EXPECT_EQ(engine::readDataFile(main())["episodes"][0]["scenes"][1]["totalPasses"], 1);

    fs::remove_all(dir); // the documents folder is gone
    // With no folder to write to, save has to report false and not throw.
    EXPECT_FALSE(stateMgr.save());
}

TEST_F(StateMgrTest, StepsScenesAndEpisodesCountAsPlayed) {
    init();
    // Failing before passing makes passedFirstTime false for good and counts two tries. Question 2
    // below is passed at once and gets true.
    stateMgr.failEpisodeSceneQuestion(1, 1, 1, 1);
    stateMgr.passEpisodeSceneQuestion(1, 1, 1, 1);
    EXPECT_FALSE(
        stateMgr.tree()["episodes"][0]["scenes"][0]["questions"][0]["steps"][0]["passedFirstTime"]
            .get<bool>());
    EXPECT_EQ(stateMgr.getEpisodeSceneQuestionTotalTries(1, 1, 1, 1), 2);
    stateMgr.passEpisodeSceneQuestion(1, 1, 2, 1);
    EXPECT_TRUE(
        stateMgr.tree()["episodes"][0]["scenes"][0]["questions"][1]["steps"][0]["passedFirstTime"]
            .get<bool>());

    // The calendar is set by hand so that elapsed days are exact. The clock is global, so it is
    // put back before the rest of the test.
    engine::setCalendarClock(1000000);
    stateMgr.startPlayingEpisode(1);
    stateMgr.startPlayingEpisodeScene(1, 1);
    // 3000 and 800 seconds add up to 3800, just over an hour. Either one alone would show minutes,
    // so the 1h below proves that the scene and the episode sum their questions.
    stateMgr.addEpisodeSceneQuestionTimeSpent(1, 1, 1, 1, 3000);
    stateMgr.addEpisodeSceneQuestionTimeSpent(1, 1, 2, 1, 800);
    engine::setCalendarClock(1000000 + 25 * 3600);
    EXPECT_EQ(stateMgr.getEpisodeSceneTotalTimeSpentText(1, 1), "1h");
    EXPECT_EQ(stateMgr.getEpisodeSceneCalendarTimeText(1, 1), "1d");
    EXPECT_EQ(stateMgr.getEpisodeTotalTimeSpentText(1), "1h");
    // A second start must not move the first one. If it did, the 25 hours would shrink to nothing
    // and the text would no longer read 1d.
    stateMgr.startPlayingEpisode(1); // set once
    EXPECT_EQ(stateMgr.getEpisodeCalendarTimeText(1), "1d");
    engine::resetCalendarClock();

    stateMgr.passEpisodeScene(1, 1);
    // Time spent and calendar time describe play in progress, so passing the scene leaves no text
    // at all, not a zero.
    EXPECT_EQ(stateMgr.getEpisodeSceneTotalTimeSpentText(1, 1), std::nullopt);
    EXPECT_EQ(stateMgr.getEpisodeSceneCalendarTimeText(1, 1), std::nullopt);
    // Of these three calls only the one that first brings 5 of 5 returns false. The incomplete 3
    // of 5 before it and the repeat after it both return true.
    EXPECT_EQ(stateMgr.affirmPassEpisode(1, 3, 5), true);
    EXPECT_EQ(stateMgr.affirmPassEpisode(1, 5, 5), false);
    EXPECT_EQ(stateMgr.affirmPassEpisode(1, 5, 5), true);
    EXPECT_EQ(stateMgr.getEpisodeTotalTimeSpentText(1), std::nullopt);
    EXPECT_EQ(stateMgr.getEpisodeCalendarTimeText(1), std::nullopt);

    EXPECT_EQ(stateMgr.getEpisodeBestTimeText(1), "---");
    stateMgr.setEpisodeBestTime(1, 9.87);
    EXPECT_EQ(stateMgr.getEpisodeBestTimeText(1), "9.9 sec");
    EXPECT_EQ(stateMgr.getEpisodeSceneBestTimeText(1, 1), "---");
    // No scene has a best time yet, so there is no sum either. Five scenes at 20 seconds then give
    // 100.
    EXPECT_EQ(stateMgr.getEpisodeCumilativeSceneBestTime(1), std::nullopt);
    for (int s = 1; s <= 5; ++s)
        stateMgr.setEpisodeSceneBestTime(1, s, 20);
    EXPECT_EQ(stateMgr.getEpisodeCumilativeSceneBestTime(1), 100);
    EXPECT_EQ(stateMgr.getEpisodeSceneBestTimeText(1, 1), "20.0 sec");
    EXPECT_EQ(stateMgr.getEpisodeTotalScenes(3), 5);
    // All five scenes have a best time by now, but only scene 1 was passed, so the count is 1 and
    // the progress 1 / 5 = 0.2.
    EXPECT_EQ(stateMgr.getEpisodeTotalScenesPassed(1), 1);
    EXPECT_DOUBLE_EQ(stateMgr.getEpisodeProgress(1), 0.2);
    EXPECT_EQ(stateMgr.getEpisodeStarCount(1), 3) << "scene 1 at 20 s; the others have no pass";

    stateMgr.setShowSkipButton("balloon-hint", true);
    EXPECT_EQ(stateMgr.getShowSkipButton("balloon-hint"), true);
    stateMgr.toggleSoundOn();
    EXPECT_FALSE(stateMgr.getSoundOn());
}

TEST(ProgressTexts, CoarseTimesGradesAndStarBounds) {
    // Times are cut down to the largest whole unit, never rounded up: 3599 seconds stay 59m, one
    // second short of a week is 6d, and 30 days are 4w.
    const std::pair<double, const char*> coarse[] = {{0, "0m"},
                                                     {59, "0m"},
                                                     {60, "1m"},
                                                     {3599, "59m"},
                                                     {3600, "1h"},
                                                     {25 * 3600, "1d"},
                                                     {7 * 86400 - 1, "6d"},
                                                     {8 * 86400, "1w"},
                                                     {30 * 86400, "4w"}};
    for (const auto& [seconds, text] : coarse)
        EXPECT_EQ(getCoarseTimeText(seconds), text) << seconds;

    struct Star {
        int e, s;
        double best;
        int current, original;
    };
    // The last two columns are the ratings by the current and the original bounds. Scene 4 of
    // episode 1 at 30 seconds gives 2 and 3, the difference the migration test relies on. The 3/1
    // and 1/6 rows expect 0, since no rating applies there.
    const Star stars[] = {{1, 1, 25, 3, 3}, {1, 1, 30, 2, 2}, {1, 1, 35, 1, 1}, {1, 4, 19, 3, 3},
                          {1, 4, 30, 2, 3}, {1, 4, 39, 1, 2}, {1, 4, 55, 1, 1}, {2, 1, 30, 2, 3},
                          {2, 2, 50, 2, 3}, {2, 5, 62, 1, 1}, {3, 1, 1, 0, 0},  {1, 6, 1, 0, 0}};
    for (const Star& c : stars) {
        EXPECT_EQ(starRating(c.e, c.s, c.best, false), c.current)
            << c.e << "/" << c.s << " " << c.best;
        EXPECT_EQ(starRating(c.e, c.s, c.best, true), c.original)
            << c.e << "/" << c.s << " " << c.best;
    }
}

TEST_F(StateMgrTest, GradesFollowTheScenesPassed) {
    init();
    const char* grades[] = {"F", "D", "C", "C+", "B", "A"};
    for (int passed = 0; passed <= 5; ++passed) {
        EXPECT_EQ(stateMgr.getEpisodeGrade(2), grades[passed]) << passed;
        // The grade is read before the next pass, so the index equals the scenes passed so far.
        // The last round only reads, as there is no sixth scene.
        if (passed < 5) stateMgr.passEpisodeScene(2, passed + 1);
    }
}

TEST(GameProgress, TheGameKeepsItsProgressFilesAcrossStarts) {
    fs::path docs = testing_support::freshDir("game-progress");
    std::vector<std::string> args = {"--headless", "--frames", "3", "--documents", docs.string()};
    testing_support::RunResult first = testing_support::runGame(args);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("state:\tcreating new game state"), std::string::npos);
    EXPECT_EQ(readText(docs / "gamestate.json"), readText(docs / "gamestate.json.bak"));

    Json tree = engine::readDataFile(docs / "gamestate.json");
    // Only the main file gets this key, so finding it later shows which file a start has read and
    // written.
    tree["addedByATest"] = 7;
    writeText(docs / "gamestate.json", tree.dump());
    testing_support::RunResult second = testing_support::runGame(args);
    EXPECT_NE(second.output.find("state:\tfound saved game state"), std::string::npos);
    EXPECT_EQ(engine::readDataFile(docs / "gamestate.json")["addedByATest"], 7);

    // With the main file gone, the key can come only from the backup. The second start must
    // therefore have copied the loaded tree there, since the test itself never wrote to it.
    fs::remove(docs / "gamestate.json");
    testing_support::RunResult third = testing_support::runGame(args);
    EXPECT_NE(third.output.find("state:\trestoring game state from backup"), std::string::npos);
    EXPECT_EQ(third.output.find("creating new game state"), std::string::npos);
    EXPECT_EQ(engine::readDataFile(docs / "gamestate.json")["addedByATest"], 7);
}

} // namespace stateMgrTest
