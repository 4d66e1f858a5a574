// The options screen's buttons on their real sheet: the sound switch's
// toggle (setting, master volume, sprite, save) and the cancel radius.
#include "common/objects/sound.h"
#include "engine/device.h"
#include "objects/appStoreButton.h"
#include "objects/soundButton.h"
#include "objects/stateMgr.h"
#include "tests/gameRunSupport.h"
#include "tests/widgetsFixture.h"

namespace optionButtonsTest {

using namespace nimbo;
using engine::TouchPhase;

// The tests press real option buttons through their touch handlers and compare the button's sprite
// and colour with the state manager, the master volume and the saved progress. Setup registers the
// button modules, makes a new context that can build them and starts the state manager on a
// directory of its own. Teardown puts the shared state back, so the tests do not depend on their
// order.
class OptionButtonsTest : public testing_support::WidgetsTest {
  protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        // These modules must be loaded before the context is made, because a context offers only
        // the factories registered before it.
        for (const char* module : {"objects.menuDeck", "objects.soundButton",
                                   "objects.appStoreButton", "objects.facebookButton"})
            safe::require(module);
        context = contextMgr.newContext(); // offers the option buttons
        dir = testing_support::freshDir("optionButtons");
        engine::device().documentsDir = dir.string();
        stateMgr.reset();
        stateMgr.init(*context);
    }
    void TearDown() override {
        stateMgr.reset();
        engine::device().documentsDir.clear();
        // The volume is global and the toggle test expects to begin at 1, so a test that ended
        // muted must not pass its 0 on.
        setMasterVolume(1);
        WidgetsTest::TearDown();
    }
    // One touch event on the button at a world point.
    void send(Button& button, TouchPhase phase, double x, double y) {
        engine::Vec2 w = layer->worldToWnd(x, y);
        if (phase == TouchPhase::Down) button.handleTouchDown(w.x, w.y, 0);
        if (phase == TouchPhase::Move) button.handleTouchMove(w.x, w.y, 0);
        if (phase == TouchPhase::Up) button.handleTouchUp(w.x, w.y, 0);
    }
    // Looks at the saved progress and not at the state manager, so a toggle that changed only
    // memory would be noticed.
    bool savedSoundOn() { return testing_support::progress(dir)["soundOn"].get<bool>(); }
    std::filesystem::path dir;
};

TEST_F(OptionButtonsTest, TheSoundSwitchTogglesSavesAndMutes) {
    auto button = newSoundButton(context);
    button->setLayer(layer);
    EXPECT_EQ(button->getIndex(), MenuDeck::SOUND_ON);
    EXPECT_EQ(getMasterVolume(), 1);
    EXPECT_EQ(button->getScl().x, 0.5);

    struct Step {
        bool soundOn;
        int sprite;
        double volume;
    };
    // The sound starts on, so the first tap must turn it off and the second on again. The order of
    // the steps matters, as each builds on the state the last one left.
    for (const Step& step :
         {Step{false, MenuDeck::SOUND_OFF, 0}, Step{true, MenuDeck::SOUND_ON, 1}}) {
        send(*button, TouchPhase::Down, 0, 0);
        EXPECT_NEAR(button->getColor().r, 0.6, 1e-6); // greyed while pressed
        send(*button, TouchPhase::Up, 0, 0);
        EXPECT_EQ(stateMgr.getSoundOn(), step.soundOn);
        EXPECT_EQ(savedSoundOn(), step.soundOn); // saved at once
        EXPECT_EQ(button->getIndex(), step.sprite);
        EXPECT_EQ(getMasterVolume(), step.volume);
        EXPECT_NEAR(button->getColor().r, 1, 1e-6);
    }
}

TEST_F(OptionButtonsTest, AReleaseBeyondTheCancelRadiusOnlyRestoresTheColour) {
    auto button = newSoundButton(context);
    button->setLayer(layer);
    send(*button, TouchPhase::Down, 0, 0);
    send(*button, TouchPhase::Move, 200, 0);
    EXPECT_NEAR(button->getColor().r, 1, 1e-6);
    // 100 is within the cancel radius and 200 is beyond it. Going out, in and out again shows that
    // the colour follows the finger during one press, and that the place of the release decides
    // whether the switch toggles.
    send(*button, TouchPhase::Move, 100, 0);
    EXPECT_NEAR(button->getColor().r, 0.6, 1e-6); // back within the radius
    send(*button, TouchPhase::Move, 200, 0);
    send(*button, TouchPhase::Up, 200, 0);
    EXPECT_TRUE(stateMgr.getSoundOn());
    EXPECT_EQ(button->getIndex(), MenuDeck::SOUND_ON);
    EXPECT_NEAR(button->getColor().r, 1, 1e-6);
}

// The three buttons share one deck per context and answer their labels.
TEST_F(OptionButtonsTest, TheButtonsShareTheContextsMenuDeck) {
    auto sound = newSoundButton(context);
    auto store = newAppStoreButton(context);
    // The same deck pointer means that the second button reused the sheet the first one loaded for
    // this context.
    EXPECT_EQ(sound->getDeck(), store->getDeck());
    EXPECT_EQ(store->getIndex(), MenuDeck::NQZ1);
    EXPECT_TRUE(store->getShareTouch());
    EXPECT_EQ(store->getCancelRadius(), 125);
    EXPECT_EQ(sound->getClassName(), "sound button");
    EXPECT_EQ(store->getClassName(), "app store button");
}

} // namespace optionButtonsTest
