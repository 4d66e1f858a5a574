// Episode 1 played in this process, headless at the fixed step (the game's
// own start-up, scripts and frame), each figure beside its floor in the same run:
// - the time from a scene's loading screen to the first frame of its first
//   question (the episode flow of the random walk, which presets results),
//   beside decoding the same atlases with IMG_Load and uploading them with
//   SDL_CreateTextureFromSurface; goal: within 1.5 times;
// - a frame of the shooting gallery (episode 1, scene 3, slot 2), the busiest
//   question, played and replayed by the automatic player, beside the same
//   quads (same textures, same places and sizes) drawn straight through SDL
//   after a clear; goal: within 1.2 times. Its run repeats the question for
//   good, so it is registered last.
// Run from the build folder (the game reads config and resources/ there); the
// progress file goes to a fresh folder under the temporary directory.
#include "bench/benchStats.h"
#include "bench/sdlRecorder.h"
#include "common/libs/config.h"
#include "common/libs/safe.h"
#include "common/objects/navMgr.h"
#include "common/objects/sandbox.h"
#include "common/objects/thread.h"
#include "common/platform/runHost.h"
#include "engine/audio.h"
#include "engine/dataFile.h"
#include "engine/device.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/logSink.h"
#include "engine/loop.h"
#include "objects/globals.h"

#include <SDL_image.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The game of this process, started on first use. The main entry runs the
// episode flow of episode 1 again and again (see bench/episodeRuns).
struct Game {
    std::vector<std::string> lines; // logged since the last clearLines
    std::string error;              // the first line naming an error
    bool wantGallery = false;       // the next run goes straight to the gallery
    bool galleryApplied = false;

    static Game& get() {
        static Game game;
        return game;
    }

    // The ends of the last frame's stages (Input .. Frame), and its start.
    Clock::time_point start, ends[5];
    void frame() {
        start = Clock::now();
        engine::Loop::instance().runFrame();
    }
    // Where the last frame's time went: scripts (input and scripts), actions, drawing.
    Clock::duration scripts() const { return ends[1] - start; }
    Clock::duration actions() const { return ends[2] - ends[1]; }
    Clock::duration drawing() const { return ends[3] - ends[2]; }
    void clearLines() { lines.clear(); }
    bool logged(const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(), [&text](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }
    SDL_Renderer* renderer() const { return engine::Host::instance().display().renderer(); }

  private:
    Game() {
        engine::setLogSink([this](std::string_view line) {
            if (error.empty() && line.find("ERROR") != std::string_view::npos) error = line;
            lines.emplace_back(line);
        });
        std::filesystem::path documents =
            std::filesystem::temp_directory_path() / ("nimbo_bench_" + std::to_string(getpid()));
        std::filesystem::remove_all(documents);
        std::filesystem::create_directories(documents);
        engine::Options options;
        options.headless = options.fixedStep = true;
        options.seed = 20;
        options.documents = documents.string();
        engine::Host::instance().start(options);
        engine::Input::instance().start(options);
        nimbo::assembleFrame();
        for (engine::Phase phase :
             {engine::Phase::Input, engine::Phase::Scripts, engine::Phase::Actions,
              engine::Phase::Draw, engine::Phase::Frame})
            engine::Loop::instance().addHook(
                phase, [this, phase](double) { ends[int(phase)] = Clock::now(); });
        engine::device().documentsDir = options.documents;
        const nimbo::safe::PlatformLoaders& load = nimbo::safe::platformLoaders();
        load.require("common.platform.osx");
        const std::pair<const char*, nimbo::Json> keys[] = {{"TEST_LOAD_RANDOM_WALK", true},
                                                            {"TEST_AI", true},
                                                            {"CHEAT_INFINITE_CONTINUES", true},
                                                            {"DIRECT_TO_QUESTION", false},
                                                            {"ENABLE_APSALAR_LOGS", true},
                                                            {"ENABLE_TEST_LOGS", true},
                                                            {"ENABLE_CONTEXT_REPORT", false},
                                                            {"GOTO_SCENE", false},
                                                            {"VIEW_IMAGE_LIST", false},
                                                            {"GOTO_NAV", true},
                                                            {"GOTO_NAV_FILE", "bench/episodeRuns"}};
        for (const auto& [key, value] : keys)
            nimbo::configSet(key, value);
        // The automatic player starts only when the random walk is off at start-up.
        nimbo::configSet("TEST_LOAD_RANDOM_WALK", false);
        load.require("main");
        nimbo::configSet("TEST_LOAD_RANDOM_WALK", true);
        std::atexit([] {
            nimbo::Thread::releaseAll();
            engine::AudioSystem::instance().shutdown();
            engine::Host::instance().shutdown();
            engine::setLogSink(engine::stdoutSink);
        });
    }
};

// Runs frames until the text is logged (lines are cleared first); false on an error.
bool runUntilLogged(Game& game, const std::string& text, int maxFrames) {
    game.clearLines();
    for (int i = 0; i < maxFrames && game.error.empty(); ++i) {
        game.frame();
        if (game.logged(text)) return true;
    }
    return false;
}

} // namespace

namespace nimbo {

// Episode 1's flow, run after run; before each run it takes the gallery's
// direct keys when the benchmark asks for them.
NIMBO_SCRIPT("bench/episodeRuns") {
    auto nav = sandbox.get<std::shared_ptr<NavState>>("nav");
    nav->run = [](NavState& self, const ScriptArgs&) -> std::any {
        auto keep = self.shared_from_this(); // the flow empties the menu context
        for (;;) {
            Game& game = Game::get();
            if (game.wantGallery && !game.galleryApplied) {
                configSet("TEST_LOAD_RANDOM_WALK", false);
                configSet("DIRECT_TO_QUESTION", true);
                configSet("DIRECT_TO_QUESTION_TARGET",
                          Json{{"ep", 1}, {"sc", 3}, {"q", 2}, {"continue", false}});
                game.galleryApplied = true;
            }
            navMgr.load(menuContext, "nav", "navs/navEpisode")->goTo({1});
        }
    };
}

} // namespace nimbo

// From the first frame of scene N's loading screen to the first frame of its
// first question, beside IMG_Load and SDL_CreateTextureFromSurface of every
// image file the game decoded in between. Counters: `ms`, `floor_ms`,
// `ratio`, `frames` of the load, `atlases` decoded and their `decodes` (IMG_Load calls),
// of those atlases the ones the scene's questions do not list among their
// files (`unlisted`), the listed images not decoded (`unused`), and of `ms`
// the scripts and actions (`scripts_ms`) and the drawing (`draw_ms`).
static void BM_SceneLoadOverImageLoad(benchmark::State& state) {
    const int scene = int(state.range(0));
    Game& game = Game::get();
    if (game.wantGallery) { // the gallery's run never ends: it is registered last
        state.SkipWithError("the scene loads run before the gallery");
        return;
    }
    SDL_Renderer* renderer = game.renderer();
    double load = 0, floor = 0, frames = 0, atlases = 0, decodes = 0, unlisted = 0, unused = 0;
    Clock::duration scripts{}, drawing{};
    // The images the scene's questions list: a data file stands for its atlas.
    std::set<std::string> listed;
    const auto episode = engine::readDataFile("episodes/episode1");
    for (const auto& slot : episode["scenes"][scene - 1]["questions"])
        for (const std::string& file : nimbo::scriptFiles(slot["file"].get<std::string>()))
            listed.insert(file.ends_with(".png") ? file : file + ".png");
    for (auto _ : state) {
        // The random walk logs the scene just before its loading screen is shown.
        std::string marker = "\tepisode 1, scene " + std::to_string(scene);
        bool measured = false;
        while (!measured) {
            if (!runUntilLogged(game, marker, 100000)) {
                state.SkipWithError(("scene never loaded " + game.error).c_str());
                return;
            }
            auto loading = nimbo::navMgr.current();
            game.clearLines();
            sdl_recorder::startImages();
            int count = 0;
            Clock::duration scriptsHere{}, drawingHere{};
            auto t0 = Clock::now();
            // The load ends with the analytics send; the next screen is the question.
            bool sent = false;
            while (game.error.empty() && count < 100000) {
                game.frame();
                scriptsHere += game.scripts() + game.actions();
                drawingHere += game.drawing();
                ++count;
                sent = sent || game.logged("queue send called");
                if (nimbo::navMgr.current() != loading) break;
            }
            auto t1 = Clock::now();
            std::vector<std::string> files = sdl_recorder::stopImages();
            if (!sent) continue; // a start over in the first scene loads nothing
            measured = true;
            scripts += scriptsHere;
            drawing += drawingHere;

            std::vector<SDL_Texture*> textures;
            auto t2 = Clock::now();
            for (const std::string& file : files) {
                SDL_Surface* image = IMG_Load(file.c_str());
                if (!image) continue;
                textures.push_back(SDL_CreateTextureFromSurface(renderer, image));
                SDL_FreeSurface(image);
            }
            auto t3 = Clock::now();
            for (SDL_Texture* texture : textures)
                SDL_DestroyTexture(texture);
            load += ms(t1 - t0);
            floor += ms(t3 - t2);
            frames += count;
            atlases += double(files.size());
            decodes += sdl_recorder::decodes();
            std::set<std::string> decoded(files.begin(), files.end());
            for (const std::string& file : decoded)
                unlisted += double(!listed.count(file));
            for (const std::string& file : listed)
                unused += double(!decoded.count(file));
        }
    }
    if (!game.error.empty()) state.SkipWithError(game.error.c_str());
    double n = double(state.iterations());
    state.counters["ms"] = load / n;
    state.counters["floor_ms"] = floor / n;
    state.counters["ratio"] = load / std::max(1e-9, floor);
    state.counters["frames"] = frames / n;
    state.counters["atlases"] = atlases / n;
    state.counters["decodes"] = decodes / n;
    state.counters["unlisted"] = unlisted / n;
    state.counters["unused"] = unused / n;
    state.counters["scripts_ms"] = ms(scripts) / n;
    state.counters["draw_ms"] = ms(drawing) / n;
}
BENCHMARK(BM_SceneLoadOverImageLoad)
    ->DenseRange(1, 5)
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond)
    ->Apply(spread);

// One frame of the shooting gallery as the game makes it (input, scripts,
// actions, drawing), beside a clear and the frame's own SDL drawing calls made
// again straight. Counters: `ms` and `floor_ms` a frame, `ratio` = ms /
// floor_ms, `quads` drawn a frame on average, and of `ms` the time of the
// scripts and actions (`scripts_ms`) and of the drawing (`draw_ms`).
static void BM_ShootingGalleryFrameOverStraightQuads(benchmark::State& state) {
    Game& game = Game::get();
    if (!game.galleryApplied) {
        game.wantGallery = true;
        for (int i = 0; i < 20000 && !game.galleryApplied && game.error.empty(); ++i)
            game.frame();
        if (!runUntilLogged(game, "decided to pass episode 1, scene 3, question 2", 20000)) {
            state.SkipWithError(("the gallery never started " + game.error).c_str());
            return;
        }
        for (int i = 0; i < 60; ++i) // past its opening
            game.frame();
    }
    SDL_Renderer* renderer = game.renderer();
    Clock::duration frames{}, floors{};
    double quads = 0;
    Clock::duration scripts{}, drawing{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        sdl_recorder::startDrawing();
        game.frame();
        std::vector<sdl_recorder::Command> drawn = sdl_recorder::stopDrawing();
        auto t1 = Clock::now();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        sdl_recorder::replay(renderer, drawn);
        SDL_RenderFlush(renderer);
        auto t2 = Clock::now();
        frames += t1 - t0;
        floors += t2 - t1;
        scripts += game.scripts() + game.actions();
        drawing += game.drawing();
        quads += sdl_recorder::quadCount(drawn);
    }
    if (!game.error.empty()) state.SkipWithError(game.error.c_str());
    double n = double(state.iterations());
    state.counters["ms"] = ms(frames) / n;
    state.counters["floor_ms"] = ms(floors) / n;
    state.counters["ratio"] = ms(frames) / std::max(1e-9, ms(floors));
    state.counters["quads"] = quads / n;
    state.counters["scripts_ms"] = ms(scripts) / n;
    state.counters["draw_ms"] = ms(drawing) / n;
}
// Ten seconds of the gallery a repetition.
BENCHMARK(BM_ShootingGalleryFrameOverStraightQuads)
    ->Iterations(600)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond)
    ->Apply(spread);
