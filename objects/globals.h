#pragma once
// The game's shared run-time values, one table made empty as the main
// script's first action. No other key is ever used. Beside it, the three
// long-lived contexts.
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

// Absent until the main script makes it.
extern std::unique_ptr<Globals> globals;

// Makes `globals` empty (the main script's first action).
void makeGlobals();

// What lives for the whole run (label "global"); never emptied.
extern std::shared_ptr<Context> globalContext;
// The navigation screens, loading and fail screens, the episode timer and
// movie bars and the episode flow's thread (label "menu").
extern std::shared_ptr<Context> menuContext;
// The main menu, options and checkpoint screens and the questions (label "scene").
extern std::shared_ptr<Context> sceneContext;

// Makes the three contexts, in the order global, menu, scene. Called by the
// main script after every game module is loaded: a context offers only the
// factories registered before it was made.
void makeLongLivedContexts();

} // namespace nimbo
