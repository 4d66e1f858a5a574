// The developer test scenes, run in the real game through the single-scene
// mode with injected touches.
#include "tests/testSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>

namespace {

using testing_support::runGame;

// Sets configuration keys of the work folder's development file (values as JSON text).
void setKeys(const std::filesystem::path& dir,
             const std::vector<std::pair<std::string, std::string>>& keys) {
    std::ifstream in(dir / "config");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    for (const auto& [key, value] : keys) {
        std::regex entry("\"" + key + "\": [^,\\n]*");
        ASSERT_TRUE(std::regex_search(text, entry)) << key;
        text = std::regex_replace(text, entry, "\"" + key + "\": " + value);
    }
    std::ofstream(dir / "config") << text;
}

std::filesystem::path sceneDir(const std::string& name, const std::string& scene) {
    auto dir = testing_support::makeWorkDir(name);
    setKeys(dir, {{"GOTO_SCENE", "true"},
                  {"GOTO_SCENE_FILE", "\"" + scene + "\""},
                  {"TEST_LOAD_RANDOM_WALK", "false"},
                  {"ENABLE_CONTEXT_REPORT", "false"}});
    return dir;
}

void writeInput(const std::filesystem::path& dir, const std::string& json) {
    std::ofstream(dir / "input.json") << json;
}

int count(const std::vector<std::string>& lines, const std::string& line) {
    return int(std::count(lines.begin(), lines.end(), line));
}

TEST(DevScenes, TheFlySceneReturnsItsPassToTheSingleSceneLoop) {
    auto dir = sceneDir("flyScene", "scenes/test/pig");
    // The fly buzzes about (663, 162); touches after the first do nothing.
    writeInput(dir, R"([{"frame": 30, "touch": "down", "x": 663, "y": 162},
                        {"frame": 32, "touch": "up", "x": 663, "y": 162},
                        {"frame": 40, "touch": "down", "x": 663, "y": 162},
                        {"frame": 42, "touch": "up", "x": 663, "y": 162}])");
    auto run = runGame({"--headless", "--frames", "320", "--input", "input.json"}, dir);
    ASSERT_EQ(run.status, 0) << run.output;
    auto lines = run.lines();
    EXPECT_EQ(count(lines, "fly"), 1) << run.output;
    EXPECT_EQ(count(lines, "test scene raised event 1. reloading."), 1) << run.output;
}

TEST(DevScenes, ThePhysicsBodyTakesEveryTouchDownWhereverItLands) {
    auto dir = sceneDir("physicsScene", "scenes/test/box2d");
    writeInput(dir, R"([{"frame": 5, "touch": "down", "x": 20, "y": 20},
                        {"frame": 6, "touch": "up", "x": 20, "y": 20},
                        {"frame": 8, "touch": "down", "x": 900, "y": 600},
                        {"frame": 9, "touch": "up", "x": 900, "y": 600}])");
    auto run = runGame({"--headless", "--frames", "20", "--input", "input.json"}, dir);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(count(run.lines(), "body:onTouchDown"), 2) << run.output;
}

} // namespace
