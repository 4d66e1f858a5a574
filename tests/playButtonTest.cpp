// The pulsing play button that nothing in the game creates.
#include "objects/playButton.h"
#include "tests/mediaObjectsFixture.h"

#include <nlohmann/json.hpp>

namespace playButtonTest {

using namespace nimbo;

// Takes the media fixture, requires the button's modules and opens a new context, in which the one
// test builds a button and follows its text for about a second. The base SetUp() runs first, and
// the modules are required before newPlayButton() is called.
class PlayButtonTest : public testing_support::MediaObjectsTest {
  protected:
    void SetUp() override {
        MediaObjectsTest::SetUp();
        for (const char* module : {"objects.menuDeck", "objects.playButton"})
            safe::require(module);
        context = contextMgr.newContext();
    }
};

TEST_F(PlayButtonTest, NeedsItsEpisodeAndPulsesItsTextAboveTheButton) {
    EXPECT_THROW(newPlayButton(context, std::nullopt), std::exception);
    auto button = newPlayButton(context, 1);
    EXPECT_EQ(button->getClassName(), "play button");
    EXPECT_EQ(button->getText()->getText(), "PLAY!");
    auto layer = newLayer(context);
    button->setLayer(layer);
    button->setPriority(7);
    EXPECT_EQ(button->getText()->getLayer(), layer);
    // The text stays one above the button's own priority, 7 + 1.
    EXPECT_EQ(button->getText()->getPriority(), 8);
    frames(31); // the half-second shrink
    EXPECT_NEAR(button->getText()->getScl().x, 0.95, 0.01);
    // Half a second more takes the text from its smallest to its largest scale.
    frames(30);
    EXPECT_NEAR(button->getText()->getScl().x, 1.05, 0.01);
    button->destroy();
    frames(2);
}

} // namespace playButtonTest
