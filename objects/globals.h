#pragma once
// The game's shared run-time values, one table made empty as the main
// script's first action. No other key is ever used.
#include <memory>
#include <optional>

namespace nimbo {

class Timer;
class MovieBars;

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

} // namespace nimbo
