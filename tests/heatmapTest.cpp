// The heat map's export reader: strict, range-checked, busiest cells first.
#include "objects/heatmap.h"
#include "common/libs/config.h"
#include "tests/mediaObjectsFixture.h"
#include "tests/testSupport.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace heatmapTest {

using namespace nimbo;

// Loading an export writes the question it names into the shared configuration. The fixture
// therefore copies the configuration before each test and puts it back afterwards, so one test's
// target does not leak into the next.
class HeatmapTest : public testing_support::MediaObjectsTest {
  protected:
    void SetUp() override {
        MediaObjectsTest::SetUp();
        saved = config();
    }
    void TearDown() override {
        config() = saved;
        MediaObjectsTest::TearDown();
    }
    std::string write(const std::string& text) {
        auto file = testing_support::freshDir("heatmap") / "export.csv";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // loadCsv opens the file.
        std::ofstream(file) << text;
        return file.string();
    }
    Json saved;
};

const std::string kHeader = "Event,Label,Count,Percent\nplay_ep1_sc2_q3,cell\n-\n-\n";

TEST_F(HeatmapTest, ReadsTheQuestionAndTheCellsBusiestFirst) {
    testing_support::LogCapture capture;
    auto map = makeHeatmap(*context);
    // The tripled quotes are CSV escaping for a field that itself contains quotes. The "nil, nil"
    // row is logged but makes no cell, hence 2 cells, and the one with count 10 comes first
    // although it stands last in the file.
    map->loadCsv(write(kHeader + "\"\"\"3, 5\"\"\",4,20.0%\n\"\"\"nil, nil\"\"\",6,30.0%\n"
                                 "\"\"\"1,1\"\"\",10,50.0%\n"));
    ASSERT_EQ(map->getCells().size(), 2u);
    EXPECT_EQ(map->getCells()[0].column, 1);
    EXPECT_EQ(map->getCells()[0].count, 10);
    EXPECT_EQ(map->getCells()[1].column, 3);
    EXPECT_EQ(map->getCells()[1].row, 5);
    EXPECT_TRUE(configFlag("DIRECT_TO_QUESTION"));
    EXPECT_EQ(config()["DIRECT_TO_QUESTION_TARGET"]["sc"], 2);
    EXPECT_EQ(config()["DIRECT_TO_QUESTION_TARGET"]["q"], 3);
    EXPECT_TRUE(capture.contains("heatmap:\tplay_ep1_sc2_q3\tcell"));
    EXPECT_TRUE(capture.contains("heatmap:\tnil, nil = 30.00%"));
}

TEST_F(HeatmapTest, ABrokenExportNamesTheFileAndLine) {
    struct Case {
        std::string text, message;
    };
    for (const Case& c :
         {Case{"only one line\n", "line 2"}, Case{"h\nplay_ep4_sc1_q1,x\n", "episode 4"},
          Case{"h\nplay_ep1_sc9_q1,x\n", "scene 9"}, Case{"h\nplay_ep1_sc1_q99,x\n", "question 99"},
          Case{kHeader + "garbage\n", "line 5"},
          Case{kHeader + "\"\"\"1, 1\"\"\",many,1%\n", "\"many\" is not a number"},
          Case{kHeader + "\"\"\"0, 1\"\"\",1,1%\n", "column 0"}}) {
        auto map = makeHeatmap(*context);
        std::string file = write(c.text);
        try {
            map->loadCsv(file);
            // ADD_FAILURE records the miss and goes on, so the remaining cases still run.
            ADD_FAILURE() << c.text;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace heatmapTest
