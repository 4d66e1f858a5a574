#pragma once
// The sound effects the widgets and screens play (the game's sound table).
#include <string>

namespace nimbo {

inline const std::string FAIL_BUZZ = "resources/sounds/common/buzz.ogg";
inline const std::string SOUND_BUTTON_MAINMENU = "resources/sounds/common/menu_click.ogg";
inline const std::string SOUND_BUTTON_DOWN = "resources/sounds/common/buttondown.ogg";
inline const std::string SOUND_BUTTON_UP = "resources/sounds/common/buttonup.ogg";
inline const std::string SOUND_MONKEY_TAUNT = "resources/sounds/common/monkeytaunt.ogg";
inline const std::string SOUND_BALLOON_POP = "resources/sounds/episode1/balloonpop.ogg";
inline const std::string SOUND_CHOMP = "resources/sounds/episode1/chomp.ogg";
inline const std::string SOUND_TURTLE_TAPSHELL = "resources/sounds/episode2/tap_turtle_shell.ogg";

} // namespace nimbo
