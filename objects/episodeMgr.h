#pragma once
// The episode list and the episode data files it names. The list is fixed
// when the program starts; its length (3) is the number of episodes
// everywhere. A question's position in its scene is its question index; the
// number in its file's name is only a name.
#include <string>
#include <vector>

namespace nimbo {

struct EpisodeEntry {
    std::string name; // read by nothing
    std::string data; // the episode's data file, "episodes/episode1" ...
};

// Index 0 holds episode 1.
extern const std::vector<EpisodeEntry> episodeMgr;

// One question slot of a scene.
struct QuestionSlot {
    std::string file;  // the question scene script, "scenes/questions/episode1/22"
    int steps = 1;     // separately reported steps, from 1
    bool timer = true; // whether the episode timer runs while the question is shown
};

struct SceneData {
    std::vector<QuestionSlot> questions; // in play order
};

struct EpisodeData {
    std::vector<SceneData> scenes; // in play order
};

// Runs an episode data file with safe::dofile (its retries included) and
// reads its form. A missing file, one that does not parse or one whose form
// is wrong raises an Error naming the file (and the scene and slot).
EpisodeData loadEpisodeData(const std::string& file);

// The data of episode e (1-based) of the list; raises as loadEpisodeData.
EpisodeData loadEpisode(int e);

} // namespace nimbo
