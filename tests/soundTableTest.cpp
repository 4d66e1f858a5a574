// The sound table: its names, their files and the generated sounds.
#include "engine/dataFile.h"
#include "objects/sounds.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>

namespace soundTableTest {

using namespace nimbo;

// The file a constant names by the folder's rule: the name without "SOUND_",
// in lower case, the underscores removed (common, episode1) or kept (episode2).
std::string fileByRule(std::string_view constant, const std::string& folder) {
    std::string name(constant);
    // Removed only at the start of the name; a constant without the prefix is used whole.
    // SOUND_BALLOON_POP in episode1 gives balloonpop, and SOUND_DUCK_BOUNCE_1 in episode2 gives
    // duck_bounce_1.
    if (name.rfind("SOUND_", 0) == 0) name = name.substr(6);
    std::string file;
    for (char c : name)
        if (c != '_' || folder == "episode2")
            file += char(std::tolower(static_cast<unsigned char>(c)));
    return "resources/sounds/" + folder + "/" + file + ".ogg";
}

TEST(SoundTable, ConstantsFollowTheirFolderRuleExceptTheListedOnes) {
    // Maps a constant to its folder and file name, without the common path and extension, where
    // the rule would give another name. FERRIS_WHEEL_STOP, for one, would become ferriswheelstop,
    // but its file is ferrisstop.
    const std::map<std::string, std::string> exceptions = {
        {"FAIL_BUZZ", "common/buzz"},
        {"SOUND_BUTTON_MAINMENU", "common/menu_click"},
        {"FERRIS_WHEEL_STOP", "episode1/ferrisstop"},
        {"SOUND_LIGHT_UPDOWN", "episode1/lightsupdown"},
        {"SOUND_PINKTURTLE_WHOOHOO", "episode1/pinkturtlewoohoo"},
        {"EPISODE1_MOVIE_SOUND_PT1", "episode1/episode1moviesound_part1"},
        {"EPISODE1_MOVIE_SOUND_PT2", "episode1/episode1moviesound_part2"},
        {"EPISODE1_MOVIE_SOUND_PT3", "episode1/episode1moviesound_part3"},
        {"NIGHTMARE_MOVIE_SOUND", "episode2/nightmare_movie_sound"},
        {"SOUND_ALARM", "episode2/alarm_clock"},
        {"SOUND_DIZZY", "episode2/dizzy_music"},
        {"SOUND_ENERGYHUM_1", "episode2/energy_hum_1"},
        {"SOUND_GIRAFFE_GRUNT", "episode2/girrafe_grunt"},
        {"SOUND_GUN_SHOOT", "episode2/gun_shot"},
        {"SOUND_HAMSTERWHEEL", "episode2/hamster_wheel"},
        {"SOUND_TURTLE_SCAREDMOANS", "episode2/scared_turtle_moans"},
        {"SOUND_SPACESHIP_SWAP", "episode2/spaceships_swap"},
        {"SOUND_TURTLE_SCREAM", "episode2/standard_turtle_scream"},
        {"SOUND_THERMOS_TAP", "episode2/tap_thermos"},
        {"SOUND_TURTLE_TAPSHELL", "episode2/tap_turtle_shell"},
        {"SOUND_TISSUEBOX", "episode2/tissue_box"},
        {"SOUND_TURTLE_INLOVESIGH", "episode2/turtle_in_love_sigh"},
        {"SOUND_TURTLE_SCAREDMOAN", "episode2/turtle_scared_moan"},
        {"SOUND_TURTLE_WAKING", "episode2/turtle_wakes"},
        {"SOUND_WIND_GUST", "episode2/wind"},
    };
    // The total matches the folder counts checked below, 5 + 48 + 50. Adding or removing a sound
    // means changing both.
    ASSERT_EQ(soundTable.size(), 103u);
    std::map<std::string, int> perFolder;
    std::size_t exceptionsSeen = 0;
    for (const SoundEntry& entry : soundTable) {
        std::string file(entry.file);
        // The prefix "resources/sounds/" has 17 characters, so the folder runs from index 17 to
        // the next slash. In "resources/sounds/episode1/balloonpop.ogg" that slash is at 25, which
        // gives the 8 characters of episode1.
        std::string folder = file.substr(17, file.find('/', 17) - 17);
        ++perFolder[folder];
        auto exception = exceptions.find(std::string(entry.constant));
        std::string expected = exception != exceptions.end()
                                   ? "resources/sounds/" + exception->second + ".ogg"
                                   : fileByRule(entry.constant, folder);
        exceptionsSeen += exception != exceptions.end();
        EXPECT_EQ(file, expected) << entry.constant;
    }
    // Fails when a listed exception no longer matches a constant in the table, so the list cannot
    // keep outdated entries.
    EXPECT_EQ(exceptionsSeen, exceptions.size());
    EXPECT_EQ(perFolder,
              (std::map<std::string, int>{{"common", 5}, {"episode1", 48}, {"episode2", 50}}));
    EXPECT_EQ(SOUND_BALLOON_POP, "resources/sounds/episode1/balloonpop.ogg");
    EXPECT_EQ(SOUND_DUCK_BOUNCE_1, "resources/sounds/episode2/duck_bounce_1.ogg");
}

// Compares the table with the list in the source tree, then looks for the files themselves in the
// work directory, which must have been generated before the test runs.
TEST(SoundTable, EveryConstantNamesAGeneratedFile) {
    const std::filesystem::path work = NIMBO_WORK_DIR;
    engine::Json list =
        engine::readDataFile(std::filesystem::path(NIMBO_SOURCE_DIR) / "system/sounds/sounds.json");
    std::map<std::string, std::string> generated;
    for (const engine::Json& entry : list)
        generated[entry["constant"]] = "resources/sounds/" + entry["file"].get<std::string>();
    for (const SoundEntry& entry : soundTable) {
        // For a constant absent from the list, operator[] yields an empty string, which differs
        // from the table's path and so fails with the constant's name.
        EXPECT_EQ(generated[std::string(entry.constant)], entry.file) << entry.constant;
        EXPECT_TRUE(std::filesystem::is_regular_file(work / entry.file)) << entry.file;
    }
    // The list holds one sound more than the table, 104 against 103. Keyed by constant, the map
    // counts a repeated constant once.
    EXPECT_EQ(generated.size(), soundTable.size() + 1) << "the effects and the theme";
}

} // namespace soundTableTest
