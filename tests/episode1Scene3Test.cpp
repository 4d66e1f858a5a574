// Scene 3 of the first episode through the real game, headless at a fixed
// step: each question played straight from the start (DIRECT_TO_QUESTION)
// with injected touches or level-sensor readings, read from the desktop
// analytics stub's lines and the progress file; and the rules behind the
// shooting gallery, the balloons and the level bowl as tables.
#include "common/libs/util.h"
#include "scenes/questions/episode1/balloonOrder.h"
#include "scenes/questions/episode1/levelBowl.h"
#include "scenes/questions/episode1/shootingGallery.h"
#include "tests/questionRunSupport.h"

#include <cmath>
#include <numbers>
#include <set>

namespace episode1Scene3Test {

using namespace testing_support;

// A frame safely after the question's touches work (kFirstFrame), where the touches begin.
constexpr int S = 40;
// Where the five presses' button is seen through that question's camera.
constexpr double BUTTON_X = 0, BUTTON_Y = -200;
// The same button, a little higher: another touch cell.
constexpr double BUTTON_HIGH_Y = -182;

Touches presses(int count, int lastFrame, double lastY) {
    Touches touches;
    for (int i = 1; i < count; ++i)
        touches.tap(S + 30 + 15 * i, BUTTON_X, BUTTON_Y);
    touches.tap(lastFrame, BUTTON_X, lastY);
    return touches;
}

TEST(Episode1Scene3, EachQuestionsPassAndFailPathsThroughTheFlow) {
    std::vector<ScenePath> paths;
    // The five presses: the fifth release decides, after the wait and the curtain.
    paths.push_back({"pressesPass",
                     1,
                     presses(5, S + 110, BUTTON_HIGH_Y),
                     S + 700,
                     {{"ep1_sc3_q1", "1", cellOf(BUTTON_X, BUTTON_HIGH_Y)}}});
    // A sixth press during the five-second wait fails with its own point.
    paths.push_back({"pressesSixth",
                     1,
                     presses(6, S + 200, BUTTON_HIGH_Y),
                     S + 320,
                     {{"ep1_sc3_q1", "0", cellOf(BUTTON_X, BUTTON_HIGH_Y)}}});
    // The gallery untouched: a duck crosses during step 1.
    paths.push_back({"galleryDuckEscapes", 2, Touches(), S + 1500, {{"ep1_sc3_q2-1", "0", ""}}});
    // Balloons: red first, then right to left.
    Touches order;
    order.tap(S + 20, -350, 0).tap(S + 30, 350, 18).tap(S + 40, 125, 0).tap(S + 50, -125, 14);
    paths.push_back(
        {"balloonsInOrder", 3, order, S + 120, {{"ep1_sc3_q3", "1", cellOf(-125, 14)}}});
    Touches greenFirst;
    greenFirst.tap(S + 20, 350, 18);
    paths.push_back(
        {"balloonsGreenFirst", 3, greenFirst, S + 120, {{"ep1_sc3_q3", "0", cellOf(350, 18)}}});
    Touches blueTooSoon;
    blueTooSoon.tap(S + 20, -350, 0).tap(S + 30, 350, 18).tap(S + 40, -125, 14);
    paths.push_back(
        {"balloonsBlueTooSoon", 3, blueTooSoon, S + 140, {{"ep1_sc3_q3", "0", cellOf(-125, 14)}}});
    // The fish: only "3" passes, decided on release wherever the finger is lifted.
    Touches three;
    three.tap(S + 20, 385, -120);
    paths.push_back({"fishThree", 4, three, S + 100, {{"ep1_sc3_q4", "1", cellOf(385, -120)}}});
    Touches slid;
    slid.down(S + 20, 385, -120).move(S + 25, 0, 0).up(S + 30, 0, 0);
    paths.push_back({"fishSlidOff", 4, slid, S + 100, {{"ep1_sc3_q4", "1", cellOf(0, 0)}}});
    for (double y : {140.0, 10.0, -250.0}) {
        Touches other;
        other.tap(S + 20, 385, y);
        paths.push_back({"fishOther" + std::to_string(int(y)),
                         4,
                         other,
                         S + 150,
                         {{"ep1_sc3_q4", "0", cellOf(385, y)}}});
    }
    // The level bowl on the desktop: passes at once, again and again.
    ScenePath bowl{"bowlDesktop", 5, Touches(), S + 20, {{"ep1_sc3_q5", "1", ""}}};
    bowl.repeats = true;
    paths.push_back(bowl);

    for (const ScenePath& path : paths) {
        DirectRun run = expectScenePath(3, path);
        if (run.run.status != 0 || run.plays.empty()) continue;
        Json step = progressStep(run.progress, 3, path.slot);
        // The desktop bowl passes at once and is played again and again.
        double count =
            step[path.reports[0].result == "1" ? "totalPasses" : "totalFails"].get<double>();
        if (path.slot == 5)
            EXPECT_GE(count, 1) << path.name << " " << step;
        else
            EXPECT_EQ(count, 1) << path.name << " " << step;
    }
}

// The light strip of the five presses, seen after each press and after the
// wait: every press lights the next light but one, drawn at random, which
// lights nothing; the fifth light comes on only after the five seconds.
TEST(Episode1Scene3, OnePressOfTheFiveLightsNothingWhicheverIsDrawn) {
    // The five lights' centres in the window, and whether one is lit (yellow, not grey).
    const int lightX[] = {366, 422, 480, 537, 594};
    auto litCount = [&](const std::filesystem::path& shot) {
        int lit = 0;
        for (int x : lightX) {
            std::uint32_t pixel = screenshotPixel(shot, x, 210);
            lit += red(pixel) > 200 && green(pixel) > 180 && blue(pixel) < 140;
        }
        return lit;
    };
    std::set<int> skipped; // the press after which no new light came, over the seeds
    for (int seed : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(seed);
        auto dir = gameDir("s3_lights" + std::to_string(seed), directKeys(1, 3, 1));
        Touches touches;
        std::vector<std::string> args = {
            "--headless", "--seed",    std::to_string(seed), "--frames", std::to_string(S + 440),
            "--input",    "input.json"};
        for (int i = 1; i <= 5; ++i) {
            touches.tap(S + 30 + 15 * i, BUTTON_X, BUTTON_Y);
            args.push_back("--screenshot-at");
            args.push_back(std::to_string(S + 40 + 15 * i) + ":press" + std::to_string(i) + ".png");
        }
        args.insert(args.end(), {"--screenshot-at", std::to_string(S + 430) + ":after.png"});
        touches.write(dir / "input.json");
        RunResult run = runGame(args, dir, 120);
        ASSERT_EQ(run.status, 0) << run.output;
        int before = 0, unlit = 0;
        for (int i = 1; i <= 5; ++i) {
            int now = litCount(dir / ("press" + std::to_string(i) + ".png"));
            EXPECT_TRUE(now == before || now == before + 1) << "press " << i;
            if (now == before) {
                ++unlit;
                skipped.insert(i);
            }
            before = now;
        }
        EXPECT_EQ(unlit, 1);
        EXPECT_EQ(before, 4);
        EXPECT_EQ(litCount(dir / "after.png"), 5);
    }
    EXPECT_GE(skipped.size(), 2u); // the drawn press differs from seed to seed
}

// The automatic player plays the gallery: four ducks, the fifth let through
// (step 1 passes by itself), then the shark under the second step's label.
TEST(Episode1Scene3, TheAutomaticPlayerPassesBothStepsOfTheGallery) {
    // The automatic player's shot hits the shark wherever it swims by then.
    DirectRun run =
        expectScenePath(3, {"galleryAi",
                            2,
                            Touches(),
                            S + 1500,
                            {{"ep1_sc3_q2-1", "1", ""}, {"ep1_sc3_q2-2", "1", kAnyCell}},
                            {},
                            {{"TEST_AI", true}}});
    ASSERT_EQ(run.run.status, 0);
    for (int k : {1, 2})
        EXPECT_EQ(progressStep(run.progress, 3, 2, k)["totalPasses"].get<double>(), 1);
}

// Level readings for every frame: gravity turned `degrees(frame)` in the
// screen's plane, in the platform's units and frame.
Touches levelReadings(int frames, bool ios, const std::function<double(int)>& degrees,
                      double flatZ = 0) {
    Touches readings;
    for (int f = 0; f < frames; ++f) {
        double a = degrees(f) * std::numbers::pi / 180;
        double unit = ios ? -1 : 9.81;
        readings.level(
            f, {unit * std::cos(a) * (flatZ ? 0 : 1), unit * std::sin(a) * (flatZ ? 0 : 1), flatZ});
    }
    return readings;
}

// The level bowl on the simulated devices, read from the input file's level
// entries: following the bowl's turn passes once it has gone round and held
// still one more second; held still, or lying flat, it fails soon after the
// bowl has turned 50 degrees from the water. The witnesses are the device's
// analytics client's report and the progress file.
TEST(Episode1Scene3, TheLevelBowlPlaysFromTheSensorOnTheSimulatedDevices) {
    struct Case {
        const char* name;
        const char* platform;
        bool ios;
        std::function<double(int)> degrees;
        double flatZ;
        bool pass;
        double minSeconds, maxSeconds; // the report's time spent
    };
    // The bowl turns 0.3 degrees a frame from the question's first frame.
    auto follow = [](int f) { return std::clamp(0.3 * (f - kFirstFrame), 0.0, 358.5); };
    auto still = [](int) { return 0.0; };
    const Case cases[] = {
        {"android follows", "android", false, follow, 0, true, 20.5, 21.5},
        {"iphone follows", "iphone", true, follow, 0, true, 20.5, 21.5},
        {"android still", "android", false, still, 0, false, 3.6, 4.1},
        {"ipad lying flat", "ipad", true, still, -1, false, 3.6, 4.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int frames = c.pass ? S + 1340 : S + 320;
        DirectRun run =
            expectScenePath(3, {std::string("bowl_") + c.platform + (c.pass ? "_p" : "_f"),
                                5,
                                levelReadings(frames, c.ios, c.degrees, c.flatZ),
                                frames,
                                {{"ep1_sc3_q5", c.pass ? "1" : "0", ""}},
                                {"--platform", c.platform}});
        if (run.run.status != 0) continue;
        Json step = progressStep(run.progress, 3, 5);
        EXPECT_EQ(step[c.pass ? "totalPasses" : "totalFails"].get<double>(), 1) << step;
        EXPECT_EQ(step[c.pass ? "totalFails" : "totalPasses"].get<double>(), 0) << step;
        double spent = step["totalTimeSpent"].get<double>();
        EXPECT_GT(spent, c.minSeconds);
        EXPECT_LT(spent, c.maxSeconds);
    }
}

// The gallery's launch plan over many seeds: at most four ducks come by
// themselves, about one launch in four while they do; a request is served by
// the very next launch, the decoy before the fifth duck; then only fish.
TEST(Episode1Scene3, TheGalleryLaunchPlanOverManySeeds) {
    using nimbo::gallery::Target;
    int drawn = 0, ducksDrawn = 0;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(seed);
        nimbo::util::seedRandom(seed);
        nimbo::gallery::LaunchPlan plan;
        int launches = 0;
        while (plan.ducksLaunched < 4) {
            ++drawn;
            if (plan.next() == Target::Duck) ++ducksDrawn;
            ASSERT_LT(++launches, 400);
        }
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(plan.next(), Target::Fish);
        // The two requests, in either order of asking: the decoy comes first.
        bool decoyFirst = seed % 2 == 0;
        (decoyFirst ? plan.decoyAsked : plan.fifthDuckAsked) = true;
        (decoyFirst ? plan.fifthDuckAsked : plan.decoyAsked) = true;
        EXPECT_EQ(plan.next(), Target::Decoy);
        EXPECT_EQ(plan.next(), Target::Duck);
        EXPECT_EQ(plan.ducksLaunched, 5);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(plan.next(), Target::Fish);
        EXPECT_FALSE(plan.decoyAsked || plan.fifthDuckAsked);
    }
    double share = double(ducksDrawn) / drawn;
    EXPECT_GT(share, 0.22);
    EXPECT_LT(share, 0.28);
}

TEST(Episode1Scene3, TheBalloonOrderIsRedThenRightToLeft) {
    using nimbo::Balloon;
    using nimbo::BalloonAnswer;
    struct Case {
        int style, position;
        BalloonAnswer answer;
    };
    const Case cases[] = {
        {Balloon::STYLE_RED, 1, BalloonAnswer::Next},
        {Balloon::STYLE_RED, 3, BalloonAnswer::Next},
        {Balloon::STYLE_GREEN, 1, BalloonAnswer::Fail},
        {Balloon::STYLE_GREEN, 2, BalloonAnswer::Next},
        {Balloon::STYLE_YELLOW, 2, BalloonAnswer::Fail},
        {Balloon::STYLE_YELLOW, 3, BalloonAnswer::Next},
        {Balloon::STYLE_BLUE, 1, BalloonAnswer::Fail},
        {Balloon::STYLE_BLUE, 3, BalloonAnswer::Fail},
        {Balloon::STYLE_BLUE, 4, BalloonAnswer::Win},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nimbo::balloonAnswer(c.style, c.position), c.answer)
            << c.style << " at " << c.position;
}

// The level bowl's rule over many random steady turns of the device: the
// frame it fails is the first whose bowl has turned more than 50 degrees from
// the filtered water; following the bowl never fails and finishes past 358.
TEST(Episode1Scene3, TheLevelBowlRuleOverManySeeds) {
    using nimbo::LevelBowl;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        nimbo::util::seedRandom(seed);
        bool ios = seed % 2 == 0;
        double sign = ios ? -1 : 1, unit = ios ? 1 : 9.81;
        auto reading = [&](double degrees, double z = 0) {
            double a = degrees * std::numbers::pi / 180;
            return engine::LevelReading{sign * unit * std::cos(a), sign * unit * std::sin(a), z};
        };
        LevelBowl::Frame frame = ios ? LevelBowl::Frame::Ios : LevelBowl::Frame::Android;

        // Following the bowl with a little jitter passes the whole turn.
        LevelBowl following(frame, reading(0));
        int updates = 0;
        while (!following.finishing()) {
            double jitter = nimbo::util::randomFloat(-10, 10);
            ASSERT_TRUE(following.update(reading(following.bowlRotation() + 0.3 + jitter)));
            ASSERT_LT(++updates, 1300);
        }
        EXPECT_GT(following.bowlRotation(), LevelBowl::kFullTurn);
        EXPECT_NEAR(updates, 1194, 2);
        for (int i = 0; i < 60; ++i)
            EXPECT_TRUE(following.update(reading(following.bowlRotation())));
        EXPECT_NEAR(following.bowlRotation(), updates * 0.3, 1e-6); // it stopped turning

        // Held at a steady random direction within the first degrees: fails
        // once the bowl is more than 50 degrees past it.
        double held = nimbo::util::randomFloat(0, 1);
        LevelBowl still(frame, reading(held));
        double failedAt = -1;
        for (int i = 0; i < 400 && failedAt < 0; ++i)
            if (!still.update(reading(held))) failedAt = still.bowlRotation();
        EXPECT_GT(failedAt - held, LevelBowl::FAIL_THRESHOLD);
        EXPECT_LT(failedAt - held, LevelBowl::FAIL_THRESHOLD + 0.31);

        // Lying flat keeps the water where it was, whatever x and y say.
        LevelBowl flat(frame, reading(0));
        double flatZ = ios ? -1 : -9.81;
        double water = -1;
        for (int i = 0; i < 400; ++i) {
            if (!flat.update(reading(nimbo::util::randomFloat(0, 360), flatZ))) break;
            water = flat.contentsRotation();
        }
        EXPECT_EQ(water, 0);
        EXPECT_GT(flat.bowlRotation(), LevelBowl::FAIL_THRESHOLD);
        EXPECT_LT(flat.bowlRotation(), LevelBowl::FAIL_THRESHOLD + 0.31);
    }
}

} // namespace episode1Scene3Test
