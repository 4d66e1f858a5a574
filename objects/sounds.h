/*
 * Expands one macro list twice: first into a string constant per row, then into a constexpr array
 * that pairs each constant's name with its path. Both expansions read the same rows, so a new
 * sound takes one new row and the constants cannot drift from the array. Every row but the last
 * must end in a backslash, and a line comment inside a row would swallow the rows below it,
 * because lines are joined before comments are removed. The two helper macros are undefined after
 * use, while the list macro stays defined for including files.
 */
#pragma once
// The sound table: one global text constant per sound effect file of the
// game, each the path "resources/sounds/" + folder + "/" + name + ".ogg".
// The sound generator makes every file from system/sounds/sounds.json; a test
// checks that the two lists agree and that every file exists.
#include <array>
#include <string>
#include <string_view>

namespace nimbo {

// X(CONSTANT, "folder/name"), in the folders common, episode1 and episode2.
// clang-format off
#define NIMBO_SOUND_TABLE(X) \
    X(FAIL_BUZZ, "common/buzz") \
    X(SOUND_BUTTON_MAINMENU, "common/menu_click") \
    X(SOUND_BUTTON_DOWN, "common/buttondown") \
    X(SOUND_BUTTON_UP, "common/buttonup") \
    X(SOUND_MONKEY_TAUNT, "common/monkeytaunt") \
    X(SOUND_APPLE_FALL, "episode1/applefall") \
    X(SOUND_BALLOON_DEFLATE, "episode1/balloondeflate") \
    X(SOUND_BALLOON_POP, "episode1/balloonpop") \
    X(SOUND_BALLOON_RUB, "episode1/balloonrub") \
    X(SOUND_BUMBLEBEE, "episode1/bumblebee") \
    X(SOUND_CAMERA, "episode1/camera") \
    X(SOUND_CART_TOUCH, "episode1/carttouch") \
    X(SOUND_CHOMP, "episode1/chomp") \
    X(SOUND_COASTER_CLICKING, "episode1/coasterclicking") \
    X(SOUND_CORRECT_DING, "episode1/correctding") \
    X(SOUND_COUNTDOWN, "episode1/countdown") \
    X(SOUND_DOOR_SHUT, "episode1/doorshut") \
    X(SOUND_FALLING_RIDE, "episode1/fallingride") \
    X(SOUND_FERRISWHEEL, "episode1/ferriswheel") \
    X(FERRIS_WHEEL_STOP, "episode1/ferrisstop") \
    X(SOUND_HARNESS_SNAP, "episode1/harnesssnap") \
    X(SOUND_LEVER, "episode1/lever") \
    X(SOUND_LIGHT_ON, "episode1/lighton") \
    X(SOUND_LIGHT_UPDOWN, "episode1/lightsupdown") \
    X(SOUND_LOCK, "episode1/lock") \
    X(SOUND_MECHANICAL, "episode1/mechanical") \
    X(SOUND_MONKEY_HAPPY, "episode1/monkeyhappy") \
    X(SOUND_MONKEY_LAND, "episode1/monkeyland") \
    X(SOUND_MONKEY_SAD, "episode1/monkeysad") \
    X(SOUND_MONKEY_SCREAM, "episode1/monkeyscream") \
    X(SOUND_MONKEY_WORRIED, "episode1/monkeyworried") \
    X(SOUND_PINKTURTLE_FLIRT, "episode1/pinkturtleflirt") \
    X(SOUND_PINKTURTLE_HAPPY, "episode1/pinkturtlehappy") \
    X(SOUND_PINKTURTLE_HUMMING, "episode1/pinkturtlehumming") \
    X(SOUND_PINKTURTLE_SCREAM, "episode1/pinkturtlescream") \
    X(SOUND_PINKTURTLE_WHOOHOO, "episode1/pinkturtlewoohoo") \
    X(SOUND_PULLY, "episode1/pully") \
    X(SOUND_SHARK_APPEAR, "episode1/sharkappear") \
    X(SOUND_SPEEDUP, "episode1/speedup") \
    X(SOUND_SPEEDUP_HIGHER, "episode1/speeduphigher") \
    X(SOUND_STANDARDTOUCH, "episode1/standardtouch") \
    X(SOUND_TING, "episode1/ting") \
    X(SOUND_TURTLE_SCARED, "episode1/turtlescared") \
    X(SOUND_WATER_SLOSH, "episode1/waterslosh") \
    X(SOUND_WATER_SPILL, "episode1/waterspill") \
    X(SOUND_WHOOSH, "episode1/whoosh") \
    X(SOUND_WIND, "episode1/wind") \
    X(SOUND_WOOD_STRESS1, "episode1/woodstress1") \
    X(SOUND_WOOD_STRESS2, "episode1/woodstress2") \
    X(SOUND_WOOD_STRESS3, "episode1/woodstress3") \
    X(EPISODE1_MOVIE_SOUND_PT1, "episode1/episode1moviesound_part1") \
    X(EPISODE1_MOVIE_SOUND_PT2, "episode1/episode1moviesound_part2") \
    X(EPISODE1_MOVIE_SOUND_PT3, "episode1/episode1moviesound_part3") \
    X(NIGHTMARE_MOVIE_SOUND, "episode2/nightmare_movie_sound") \
    X(SOUND_ALARM, "episode2/alarm_clock") \
    X(SOUND_ASTEROID_BREAK, "episode2/asteroid_break") \
    X(SOUND_BOTTLE_BREAK, "episode2/bottle_break") \
    X(SOUND_CACTUS_POKE, "episode2/cactus_poke") \
    X(SOUND_CARD_GROUND, "episode2/card_ground") \
    X(SOUND_CHIMES, "episode2/chimes") \
    X(SOUND_CLAW_SNAP, "episode2/claw_snap") \
    X(SOUND_DISAPPEAR, "episode2/disappear") \
    X(SOUND_DIZZY, "episode2/dizzy_music") \
    X(SOUND_DUCK_BOUNCE_1, "episode2/duck_bounce_1") \
    X(SOUND_DUCK_BOUNCE_2, "episode2/duck_bounce_2") \
    X(SOUND_ENERGYHUM_1, "episode2/energy_hum_1") \
    X(SOUND_GIRAFFE_GRUNT, "episode2/girrafe_grunt") \
    X(SOUND_GUN_SHOOT, "episode2/gun_shot") \
    X(SOUND_HAMSTERWHEEL, "episode2/hamster_wheel") \
    X(SOUND_HAWK, "episode2/hawk") \
    X(SOUND_LASER_SHOT, "episode2/laser_shot") \
    X(SOUND_MONKEY_GIFT, "episode2/monkey_gift") \
    X(SOUND_ORCH_JAB, "episode2/orch_jab") \
    X(SOUND_SALIVATING, "episode2/salivating") \
    X(SOUND_TURTLE_SCAREDMOANS, "episode2/scared_turtle_moans") \
    X(SOUND_SHEEP, "episode2/sheep") \
    X(SOUND_SPACESHIP_BUILD_1, "episode2/spaceship_build_1") \
    X(SOUND_SPACESHIP_BUILD_2, "episode2/spaceship_build_2") \
    X(SOUND_SPACESHIP_BUILD_3, "episode2/spaceship_build_3") \
    X(SOUND_SPACESHIP_TAKEOFF, "episode2/spaceship_takeoff") \
    X(SOUND_SPACESHIP_SWAP, "episode2/spaceships_swap") \
    X(SOUND_TURTLE_SCREAM, "episode2/standard_turtle_scream") \
    X(SOUND_THERMOS_TAP, "episode2/tap_thermos") \
    X(SOUND_TURTLE_TAPSHELL, "episode2/tap_turtle_shell") \
    X(SOUND_TEETH_CHATTER, "episode2/teeth_chatter") \
    X(SOUND_THERMOMETER_1, "episode2/thermometer_1") \
    X(SOUND_THERMOMETER_2, "episode2/thermometer_2") \
    X(SOUND_THERMOMETER_3, "episode2/thermometer_3") \
    X(SOUND_THERMOMETER_4, "episode2/thermometer_4") \
    X(SOUND_THERMOMETER_5, "episode2/thermometer_5") \
    X(SOUND_THERMOMETER_6, "episode2/thermometer_6") \
    X(SOUND_TISSUEBOX, "episode2/tissue_box") \
    X(SOUND_TUMBLEWEED, "episode2/tumbleweed") \
    X(SOUND_TURTLE_EXCITED, "episode2/turtle_excited") \
    X(SOUND_TURTLE_GROAN, "episode2/turtle_groan") \
    X(SOUND_TURTLE_HUH, "episode2/turtle_huh") \
    X(SOUND_TURTLE_INLOVESIGH, "episode2/turtle_in_love_sigh") \
    X(SOUND_TURTLE_SCAREDMOAN, "episode2/turtle_scared_moan") \
    X(SOUND_TURTLE_SNEEZE, "episode2/turtle_sneeze") \
    X(SOUND_TURTLE_SNORE, "episode2/turtle_snore") \
    X(SOUND_TURTLE_WAKING, "episode2/turtle_wakes") \
    X(SOUND_TURTLE_WHEW, "episode2/turtle_whew") \
    X(SOUND_WIND_GUST, "episode2/wind")
// clang-format on

#define NIMBO_SOUND_CONSTANT(name, file)                                                           \
    inline const std::string name = "resources/sounds/" file ".ogg";
// Adjacent string literals join, so the row FAIL_BUZZ, "common/buzz" becomes a constant holding
// "resources/sounds/common/buzz.ogg". The second argument must therefore be a literal, not a
// variable. The constants are inline, so many source files can include this header and still share
// one object per name. Using a constant name twice fails to compile, while two names for the same
// file are accepted. These strings cannot be used in constant expressions; code that needs a path
// at compile time takes it from soundTable.
NIMBO_SOUND_TABLE(NIMBO_SOUND_CONSTANT)
#undef NIMBO_SOUND_CONSTANT

struct SoundEntry {
    // A view of a string literal, which lives as long as the program, so a copied entry stays
    // valid and owns nothing. The # operator spells out the identifier: the first row gives
    // "FAIL_BUZZ".
    std::string_view constant; // the constant's name
    // Equal in content to the string constant but separate from its storage, so compare the text
    // and not the address.
    std::string_view file;     // its value
};

// The comma at the end belongs to the macro: the rows have no separators, so each expansion brings
// its own, and a braced list allows the one left after the last entry. The array's element type
// and size are deduced from the entries, so a new row needs no count to be updated. That deduction
// needs at least one row and one common type, which is why each entry names SoundEntry. Entries
// keep the order of the table, with FAIL_BUZZ at index 0.
#define NIMBO_SOUND_ENTRY(name, file) SoundEntry{#name, "resources/sounds/" file ".ogg"},
// Every constant of the table, by folder.
inline constexpr std::array soundTable = {NIMBO_SOUND_TABLE(NIMBO_SOUND_ENTRY)};
#undef NIMBO_SOUND_ENTRY

} // namespace nimbo
