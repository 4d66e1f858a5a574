// The episode list and the three episode data files.
#include "objects/episodeMgr.h"
#include "common/libs/safe.h"
#include "tests/testSupport.h"

#include <fstream>
#include <gtest/gtest.h>

namespace episodeMgrTest {

using namespace nimbo;

// Scenes are compared as one vector, so a missing scene, an extra one or a wrong slot count all
// show up in a single comparison, while steps are only summed over the episode.
TEST(EpisodeData, EachEpisodeHasItsScenesSlotsAndSteps) {
    struct Case {
        int episode;
        std::vector<int> slots; // per scene
        int steps;              // over the whole episode
    };
    // Episode 1 has 6+4+5+5+5 = 25 slots and 30 steps, so some of its slots take several steps;
    // episode 3 has 26 slots and 26 steps.
    const Case cases[] = {
        {1, {6, 4, 5, 5, 5}, 30}, {2, {5, 6, 5, 5, 4}, 29}, {3, {5, 5, 5, 5, 6}, 26}};
    ASSERT_EQ(episodeMgr.size(), 3u);
    for (const Case& c : cases) {
        EpisodeData data = loadEpisode(c.episode);
        std::vector<int> slots;
        int steps = 0;
        std::string folder = "scenes/questions/episode" + std::to_string(c.episode) + "/";
        for (const SceneData& scene : data.scenes) {
            slots.push_back(int(scene.questions.size()));
            for (const QuestionSlot& slot : scene.questions) {
                steps += slot.steps;
                EXPECT_TRUE(slot.timer) << slot.file;
                // Searching backwards from position 0 can match only at the very start, which
                // makes this a prefix test.
                EXPECT_EQ(slot.file.rfind(folder, 0), 0u) << slot.file;
            }
        }
        EXPECT_EQ(slots, c.slots) << "episode " << c.episode;
        EXPECT_EQ(steps, c.steps) << "episode " << c.episode;
    }
}

// Indices count from 0 and follow the order in the data file. Slot 1 of scene 0 holds file 22, so
// a question's file name says nothing about where it is played.
TEST(EpisodeData, TheSlotNotTheFileNameAddressesAQuestion) {
    EpisodeData one = loadEpisode(1);
    EXPECT_EQ(one.scenes[0].questions[1].file, "scenes/questions/episode1/22");
    EXPECT_EQ(one.scenes[3].questions[3].steps, 3); // file 18
    EpisodeData two = loadEpisode(2);
    EXPECT_EQ(two.scenes[1].questions[0].file, "scenes/questions/episode2/Turtle-Scorpion-Movie");
    EXPECT_EQ(two.scenes[4].questions[2].steps, 4); // file 23
    EXPECT_EQ(loadEpisode(3).scenes[4].questions[5].file, "scenes/questions/episode3/26");
}

// Every case must end in an Error whose text holds the full path. An exception of another type is
// not caught here and fails the test.
TEST(EpisodeData, ABrokenFileRaisesAnErrorNamingIt) {
    auto dir = testing_support::freshDir("episode-data");
    const std::pair<const char*, const char*> cases[] = {
        {"truncated", R"({"scenes": [{"questions": [)"},
        {"noScenes", R"({"levels": []})"},
        {"slotWithoutFile", R"({"scenes": [{"questions": [{"steps": 1, "timer": true}]}]})"},
        {"zeroSteps", R"({"scenes": [{"questions": [{"file": "a", "steps": 0, "timer": true}]}]})"},
        {"textTimer", R"({"scenes": [{"questions": [{"file": "a", "timer": "yes"}]}]})"},
    };
    for (const auto& [name, text] : cases) {
        std::string file = (dir / name).string();
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the loader opens it.
        std::ofstream(file) << text;
        try {
            loadEpisodeData(file);
            // This failure does not stop the loop, so the remaining cases still run.
            ADD_FAILURE() << name << " loaded";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(loadEpisodeData((dir / "missing").string()), Error);
    EXPECT_THROW(loadEpisode(4), Error);
}

} // namespace episodeMgrTest
