#pragma once
// The game's shared run-time values, one table made empty as the main
// script's first action, and beside it the three long-lived contexts. The
// framework reads them; the main script of the game shell fills them.
#include <memory>
#include <optional>

namespace nimbo {

class Timer;
class MovieBars;
class Context;

struct Globals {
    int curEpisodeIndex = 0;
    int curSceneIndex = 0;
    int curQuestionIndex = 0;
    double curQuestionStartTime = 0;
    int curStepIndex = 0;
    std::shared_ptr<Timer> timer;         // only during an episode run
    std::shared_ptr<MovieBars> movieBars; // only during an episode run
    std::optional<bool> forceIntoVRAM;    // absent at first
    std::optional<bool> loadingTestHud;   // absent at first
};

// Absent until the main script makes it. No other key is ever used.
extern std::unique_ptr<Globals> globals;

// What lives for the whole run (label "global"); never emptied.
extern std::shared_ptr<Context> globalContext;
// The navigation screens, loading and fail screens, the episode timer and
// movie bars and the episode flow's thread (label "menu").
extern std::shared_ptr<Context> menuContext;
// The main menu, options and checkpoint screens and the questions (label "scene").
extern std::shared_ptr<Context> sceneContext;

} // namespace nimbo
