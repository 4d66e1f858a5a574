// The simulated devices' native two-button dialog: it takes every touch while
// shown, a press and release on one button answers once, and the input file
// answers it too.
#include "engine/nativeDialog.h"
#include "engine/inputFile.h"
#include "engine/inputTouch.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace nativeDialogTest {

using engine::NativeDialog;
using engine::TouchPhase;

class NativeDialogTest : public ::testing::Test {
  protected:
    void SetUp() override { NativeDialog::instance().reset(); }
    void TearDown() override { NativeDialog::instance().reset(); }
    void ask() {
        NativeDialog::instance().show("Title", "Message", "Yes", "Later", false,
                                      [this](bool positive) { answers.push_back(positive); });
    }
    // A touch through a touch sensor, as the mouse and the input file report it.
    void touch(TouchPhase phase, engine::Vec2 at, int finger = 0) {
        sensor.report({phase, finger, at.x, at.y, 1});
    }
    static engine::Vec2 centre(const engine::Rect& r) {
        return {(r.xMin + r.xMax) / 2, (r.yMin + r.yMax) / 2};
    }
    engine::Vec2 positive() const {
        return centre(NativeDialog::instance().positiveButton(NativeDialog::kDefaultWidth,
                                                              NativeDialog::kDefaultHeight));
    }
    engine::Vec2 negative() const {
        return centre(NativeDialog::instance().negativeButton(NativeDialog::kDefaultWidth,
                                                              NativeDialog::kDefaultHeight));
    }
    engine::TouchSensor sensor;
    std::vector<bool> answers;
    int gameTouches = 0;
};

TEST_F(NativeDialogTest, TakesEveryTouchWhileShownAndAnswersOnAReleaseOnTheButtonPressed) {
    sensor.setCallback([this](const engine::TouchEvent&) { ++gameTouches; });
    touch(TouchPhase::Down, {10, 10});
    EXPECT_EQ(gameTouches, 1); // no dialog: the game gets it

    ask();
    touch(TouchPhase::Down, {10, 10}); // beside the panel
    touch(TouchPhase::Up, {10, 10});
    touch(TouchPhase::Down, positive()); // pressed on one button,
    touch(TouchPhase::Up, negative());   // released on the other
    touch(TouchPhase::Down, positive(), 1);
    touch(TouchPhase::Up, positive(), 1); // a second finger
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(NativeDialog::instance().isShown());

    touch(TouchPhase::Down, negative());
    touch(TouchPhase::Up, negative());
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(NativeDialog::instance().isShown());
    EXPECT_EQ(gameTouches, 1);
    touch(TouchPhase::Down, positive());
    EXPECT_EQ(gameTouches, 2); // answered: touches reach the game again
    NativeDialog::instance().answer(true);
    EXPECT_EQ(answers.size(), 1u); // nothing shown, no second answer
}

TEST_F(NativeDialogTest, TheInputFileAnswersIt) {
    auto entries =
        engine::parseInputEntries(nlohmann::json::parse(R"([{"frame": 3, "dialog": "positive"},
                                  {"frame": 4, "dialog": "negative"}])"),
                                  "answers");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].kind, engine::InputEntry::Kind::Dialog);
    EXPECT_TRUE(entries[0].positive);
    EXPECT_FALSE(entries[1].positive);
    try {
        engine::parseInputEntries(nlohmann::json::parse(R"([{"frame": 1, "dialog": "maybe"}])"),
                                  "answers");
        ADD_FAILURE() << "no error";
    } catch (const engine::InputFileError& e) {
        EXPECT_NE(std::string(e.what()).find("entry 1: unknown dialog answer \"maybe\""),
                  std::string::npos)
            << e.what();
    }
}

} // namespace nativeDialogTest
