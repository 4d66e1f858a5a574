// The progress store: one save of a full tree (every step of the 76
// questions played) beside a floor that writes the same bytes with the same
// fsync and rename calls and nothing else; one load beside parsing the same
// file with nlohmann-json alone. Run from build/ (the episode data files).
#include "common/objects/contextMgr.h"
#include "engine/dataFile.h"
#include "engine/device.h"
#include "objects/stateMgr.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unistd.h>

using namespace nimbo;
namespace fs = std::filesystem;

namespace {

// A store in a fresh folder with every step passed, failed and timed.
fs::path fullStore() {
    static fs::path dir;
    if (!dir.empty()) return dir;
    dir = fs::temp_directory_path() / ("nimbo-bench-state-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::device().documentsDir = dir.string();
    static auto context = contextMgr.newContext();
    stateMgr.init(*context);
    const Json& episodes = stateMgr.tree()["episodes"];
    for (std::size_t e = 0; e < episodes.size(); ++e)
        for (std::size_t s = 0; s < episodes[e]["scenes"].size(); ++s) {
            const Json& questions = episodes[e]["scenes"][s]["questions"];
            for (std::size_t q = 0; q < questions.size(); ++q)
                for (std::size_t k = 0; k < questions[q]["steps"].size(); ++k) {
                    int ei = int(e) + 1, si = int(s) + 1, qi = int(q) + 1, ki = int(k) + 1;
                    stateMgr.failEpisodeSceneQuestion(ei, si, qi, ki);
                    stateMgr.passEpisodeSceneQuestion(ei, si, qi, ki);
                    stateMgr.addEpisodeSceneQuestionTimeSpent(ei, si, qi, ki, 3.141592);
                }
            stateMgr.passEpisodeScene(int(e) + 1, int(s) + 1);
            stateMgr.setEpisodeSceneBestTime(int(e) + 1, int(s) + 1, 27.35);
            stateMgr.startPlayingEpisodeScene(int(e) + 1, int(s) + 1);
        }
    stateMgr.save();
    return dir;
}

// The floor's write: temporary file, write, fsync, close, rename, folder fsync.
void floorWrite(const fs::path& file, const std::string& text) {
    fs::path temp = file;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (::write(fd, text.data(), text.size()) != ssize_t(text.size())) std::abort();
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.c_str(), file.c_str());
    int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(folder);
    ::close(folder);
}

} // namespace

static void BM_StateSaveFullTree(benchmark::State& state) {
    fullStore();
    for (auto _ : state)
        if (!stateMgr.save()) state.SkipWithError("save failed");
    state.SetBytesProcessed(state.iterations() * 2 *
                            std::int64_t(fs::file_size(stateMgr.getPath())));
}
BENCHMARK(BM_StateSaveFullTree)->Unit(benchmark::kMillisecond)->MinTime(2.0);

static void BM_StateSaveFloor(benchmark::State& state) {
    fs::path dir = fullStore() / "floor";
    fs::create_directories(dir);
    std::string text = stateMgr.tree().dump(1, '\t') + "\n";
    for (auto _ : state) {
        floorWrite(dir / "gamestate.json", text);
        floorWrite(dir / "gamestate.json.bak", text);
    }
    state.SetBytesProcessed(state.iterations() * 2 * std::int64_t(text.size()));
}
BENCHMARK(BM_StateSaveFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

static void BM_StateLoadFullTree(benchmark::State& state) {
    fullStore();
    std::string file = stateMgr.getPath();
    for (auto _ : state) {
        std::string error;
        std::optional<Json> tree = loadGameStateFile(file, error);
        if (!tree) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(tree);
    }
}
BENCHMARK(BM_StateLoadFullTree)->Unit(benchmark::kMicrosecond);

static void BM_StateLoadFloor(benchmark::State& state) {
    fullStore();
    std::string file = stateMgr.getPath();
    for (auto _ : state) {
        Json tree = Json::parse(engine::readFile(file));
        benchmark::DoNotOptimize(tree);
    }
}
BENCHMARK(BM_StateLoadFloor)->Unit(benchmark::kMicrosecond);
