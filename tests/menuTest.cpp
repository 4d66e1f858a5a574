// The main menu and the options screen, played through the real binary
// headless at a fixed step with injected taps: the title, both episode pages,
// the options screen, the sound switch, and a long run of menu switches.
#include "tests/gameRunSupport.h"

namespace menuTest {

using namespace testing_support;

// World places of the controls.
constexpr double EP1_X = 320, EP1_Y = 220, EP2_Y = 50, OPTIONS_Y = -260;
constexpr double BACK_X = -320, BACK_Y = -260;
constexpr double OPTIONS_BACK_X = -350, OPTIONS_BACK_Y = -250;
constexpr double SOUND_X = -200, SOUND_Y = 30;

TEST(MainMenuRun, TitleEpisodePagesOptionsAndTheSoundSwitch) {
    auto dir = gameDir("menuPages", {{"ENABLE_APSALAR_LOGS", true}});
    Touches()
        .tap(100, EP1_X, EP1_Y)
        .tap(200, BACK_X, BACK_Y)
        .tap(290, EP1_X, EP2_Y)
        .tap(390, BACK_X, BACK_Y)
        .tap(480, EP1_X, OPTIONS_Y)
        .tap(530, SOUND_X, SOUND_Y)
        .write(dir / "input.json");
    RunResult run =
        runGame({"--headless", "--release", "--frames", "545", "--input", "input.json",
                 "--screenshot-at", "99:title.png", "--screenshot-at", "190:episode1.png",
                 "--screenshot-at", "380:episode2.png", "--screenshot-at", "520:options.png"},
                dir);
    ASSERT_EQ(run.status, 0) << run.output;

    // The title page after its entrance: the first episode's red button at the top.
    std::uint32_t title = screenshotPixel(dir / "title.png", 670, 130);
    EXPECT_GT(red(title), 180);
    EXPECT_GT(red(title), blue(title) + 80);
    // The first episode's page: the green Play button in its place.
    std::uint32_t play = screenshotPixel(dir / "episode1.png", 800, 550);
    EXPECT_GT(green(play), red(play));
    EXPECT_GT(green(play), blue(play));
    // The second episode's page: its blue button has moved to the top.
    std::uint32_t top = screenshotPixel(dir / "episode2.png", 670, 130);
    EXPECT_GT(blue(top), red(top) + 60);
    // The options screen over the blue sky.
    std::uint32_t sky = screenshotPixel(dir / "options.png", 480, 470);
    EXPECT_GT(blue(sky), 200);
    EXPECT_LT(red(sky), 200);

    // The sound switch: saved off at once, then reported with value 0.
    EXPECT_FALSE(progress(dir)["soundOn"].get<bool>());
    auto lines = run.lines();
    int event = findLine(lines, "apsalar event called \"clk_sound\"");
    ASSERT_GE(event, 0) << run.output;
    EXPECT_EQ(findLine(lines, "value = 0", event), findLine(lines, "with data:", event) + 1);
}

// The Android back key: on an episode page, also while it is still coming
// in, it goes back to the title (a second press while going back does
// nothing); on the resting title page it asks "Really Quit?", and no closes
// only the dialog.
TEST(MainMenuRun, TheAndroidBackKey) {
    auto dir = gameDir("menuBackKey", {});
    Touches()
        .tap(100, EP1_X, EP1_Y)
        .back(130)
        .back(140)
        .back(300)
        .tap(330, 150, -60)
        .write(dir / "input.json");
    RunResult run =
        runGame({"--headless", "--release", "--platform", "android", "--view", "960x640",
                 "--frames", "360", "--input", "input.json", "--screenshot-at", "290:title.png",
                 "--screenshot-at", "320:dialog.png", "--screenshot-at", "350:after.png"},
                dir);
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* shot : {"title.png", "after.png"}) {
        SCOPED_TRACE(shot);
        std::uint32_t top = screenshotPixel(dir / shot, 670, 130); // the first episode's button
        EXPECT_GT(red(top), blue(top) + 80);
        std::uint32_t options = screenshotPixel(dir / shot, 700, 590); // the orange options button
        EXPECT_GT(red(options), blue(options) + 80);
    }
    // The dialog's cream panel over the title.
    std::uint32_t panel = screenshotPixel(dir / "dialog.png", 480, 300);
    EXPECT_GT(red(panel), 230);
    EXPECT_GT(green(panel), 220);
}

// Main menu to options and back, again and again: the scene context holds the
// same number of objects each time the main menu is shown.
TEST(MainMenuRun, SwitchingToOptionsAndBackKeepsTheSceneContextFlat) {
    auto dir = gameDir("menuSwitches", {{"ENABLE_CONTEXT_REPORT", true}});
    Touches taps;
    const int rounds = 100; // 200 switches
    int frame = 150;
    for (int i = 0; i < rounds; ++i, frame += 40)
        taps.tap(frame, EP1_X, OPTIONS_Y).tap(frame + 20, OPTIONS_BACK_X, OPTIONS_BACK_Y);
    taps.write(dir / "input.json");
    RunResult run = runGame(
        {"--headless", "--release", "--frames", std::to_string(frame), "--input", "input.json"},
        dir, 240);
    ASSERT_EQ(run.status, 0) << run.output;

    // Each screen change reports every context; read the scene context's counts.
    auto lines = run.lines();
    std::vector<std::string> sceneObjects;
    for (int i = findLine(lines, "Report for context id 4 \"scene\""); i >= 0;
         i = findLine(lines, "Report for context id 4 \"scene\"", i + 1))
        sceneObjects.push_back(lines[i + 2]);
    // The first report, the first main menu and two per round.
    ASSERT_GE(int(sceneObjects.size()), 2 * rounds);
    // Before the options screen (odd reports) the scene context holds one
    // main menu; before the main menu (even reports) one options screen.
    for (std::size_t i = 3; i < sceneObjects.size(); ++i)
        EXPECT_EQ(sceneObjects[i], sceneObjects[i - 2]) << "report " << i;
}

} // namespace menuTest
