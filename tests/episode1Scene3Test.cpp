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

struct PathCase {
    const char* name;
    int q;
    Touches touches;
    int frames;
    const char* event; // the first report of the question
    bool pass;
    std::string cell;      // its touch cell, "\"nil,nil\"" for a report without coordinates
    std::string more = ""; // a second report that must follow (the gallery's second step)
};

TEST(Episode1Scene3, EachQuestionsPassAndFailPathsThroughTheFlow) {
    const std::string noCoord = "\"nil,nil\"";
    std::vector<PathCase> cases;
    // The five presses: the fifth release decides, after the wait and the curtain.
    cases.push_back({"pressesPass", 1, presses(5, S + 110, BUTTON_HIGH_Y), S + 700,
                     "play_ep1_sc3_q1", true, cellOf(BUTTON_X, BUTTON_HIGH_Y)});
    // A sixth press during the five-second wait fails with its own point.
    cases.push_back({"pressesSixth", 1, presses(6, S + 200, BUTTON_HIGH_Y), S + 320,
                     "play_ep1_sc3_q1", false, cellOf(BUTTON_X, BUTTON_HIGH_Y)});
    // The gallery untouched: a duck crosses during step 1.
    cases.push_back(
        {"galleryDuckEscapes", 2, Touches(), S + 1500, "play_ep1_sc3_q2-1", false, noCoord});
    // Balloons: red first, then right to left.
    Touches order;
    order.tap(S + 20, -350, 0).tap(S + 30, 350, 18).tap(S + 40, 125, 0).tap(S + 50, -125, 14);
    cases.push_back(
        {"balloonsInOrder", 3, order, S + 120, "play_ep1_sc3_q3", true, cellOf(-125, 14)});
    Touches greenFirst;
    greenFirst.tap(S + 20, 350, 18);
    cases.push_back(
        {"balloonsGreenFirst", 3, greenFirst, S + 120, "play_ep1_sc3_q3", false, cellOf(350, 18)});
    Touches blueTooSoon;
    blueTooSoon.tap(S + 20, -350, 0).tap(S + 30, 350, 18).tap(S + 40, -125, 14);
    cases.push_back({"balloonsBlueTooSoon", 3, blueTooSoon, S + 140, "play_ep1_sc3_q3", false,
                     cellOf(-125, 14)});
    // The fish: only "3" passes, decided on release wherever the finger is lifted.
    Touches three;
    three.tap(S + 20, 385, -120);
    cases.push_back({"fishThree", 4, three, S + 100, "play_ep1_sc3_q4", true, cellOf(385, -120)});
    Touches slid;
    slid.down(S + 20, 385, -120).move(S + 25, 0, 0).up(S + 30, 0, 0);
    cases.push_back({"fishSlidOff", 4, slid, S + 100, "play_ep1_sc3_q4", true, cellOf(0, 0)});
    for (double y : {140.0, 10.0, -250.0}) {
        Touches other;
        other.tap(S + 20, 385, y);
        cases.push_back({"fishOther", 4, other, S + 150, "play_ep1_sc3_q4", false, cellOf(385, y)});
    }
    // The level bowl on the desktop: passes at once.
    cases.push_back({"bowlDesktop", 5, Touches(), S + 20, "play_ep1_sc3_q5", true, noCoord});

    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        DirectRun run = playDirect(std::string("s3_") + c.name, 3, c.q, c.touches, c.frames);
        ASSERT_EQ(run.run.status, 0) << run.run.output;
        std::vector<Report> plays = reports(run.lines, "play_ep1_sc3_q");
        ASSERT_FALSE(plays.empty()) << run.run.output;
        const Report& first = plays.front();
        EXPECT_EQ(first.name, c.event);
        EXPECT_EQ(first.get("result"), c.pass ? "1" : "0");
        EXPECT_EQ(first.get(c.pass ? "pass_coord" : "fail_coord"), c.cell);
        EXPECT_EQ(countLines(run.lines, "METRICS WARNING:"), 0);
        Json step = progressStep(run.progress, 3, c.q);
        // The desktop bowl passes at once and is played again and again.
        double count = step[c.pass ? "totalPasses" : "totalFails"].get<double>();
        if (c.q == 5)
            EXPECT_GE(count, 1) << step;
        else
            EXPECT_EQ(count, 1) << step;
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
    DirectRun run = playDirect("s3_galleryAi", 3, 2, Touches(), S + 1500, {}, {{"TEST_AI", true}});
    ASSERT_EQ(run.run.status, 0) << run.run.output;
    std::vector<Report> plays = reports(run.lines, "play_ep1_sc3_q");
    ASSERT_GE(plays.size(), 2u) << run.run.output;
    EXPECT_EQ(plays[0].name, "play_ep1_sc3_q2-1");
    EXPECT_EQ(plays[0].get("result"), "1");
    EXPECT_EQ(plays[0].get("pass_coord"), "\"nil,nil\"");
    EXPECT_EQ(plays[1].name, "play_ep1_sc3_q2-2");
    EXPECT_EQ(plays[1].get("result"), "1");
    EXPECT_NE(plays[1].get("pass_coord"), "\"nil,nil\"");
    for (int k : {1, 2})
        EXPECT_EQ(progressStep(run.progress, 3, 2, k)["totalPasses"].get<double>(), 1);
}

// Level readings for every frame: gravity turned `degrees(frame)` in the
// screen's plane, in the platform's units and frame.
Json levelReadings(int frames, bool ios, const std::function<double(int)>& degrees,
                   double flatZ = 0) {
    Json list = Json::array();
    for (int f = 0; f < frames; ++f) {
        double a = degrees(f) * std::numbers::pi / 180;
        double unit = ios ? -1 : 9.81;
        list.push_back({{"frame", f},
                        {"level",
                         {unit * std::cos(a) * (flatZ ? 0 : 1),
                          unit * std::sin(a) * (flatZ ? 0 : 1), flatZ}}});
    }
    return list;
}

// The level bowl on the simulated devices, read from the input file's level
// entries: following the bowl's turn passes once it has gone round and held
// still one more second; held still, or lying flat, it fails soon after the
// bowl has turned 50 degrees from the water. The witness is the progress
// file (a device build's reports go to the analytics client, not the stub).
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
        auto dir = gameDir(std::string("s3_bowl_") + c.platform + (c.pass ? "_p" : "_f"),
                           directKeys(1, 3, 5));
        std::ofstream(dir / "input.json", std::ios::trunc)
            << levelReadings(frames, c.ios, c.degrees, c.flatZ).dump();
        RunResult result = runGame({"--headless", "--seed", "7", "--frames", std::to_string(frames),
                                    "--platform", c.platform, "--input", "input.json"},
                                   dir, 120);
        ASSERT_EQ(result.status, 0) << result.output;
        auto lines = result.lines();
        EXPECT_GE(findLine(lines, "event called with name \"play_ep1_sc3_q5\""), 0);
        Json step = progressStep(progress(dir), 3, 5);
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
