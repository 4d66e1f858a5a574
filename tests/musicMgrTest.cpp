// The theme tune: streamed, looping, at the master volume the sound setting allows.
#include "objects/musicMgr.h"
#include "common/libs/config.h"
#include "common/objects/sound.h"
#include "engine/audio.h"
#include "engine/device.h"
#include "objects/stateMgr.h"
#include "tests/objectsFixture.h"
#include "tests/testSupport.h"

#include <cstdlib>

namespace musicMgrTest {

using namespace nimbo;

// Checks that the theme tune loads, loops and obeys the two ways of silencing it: the player's
// saved sound setting and the DISABLE_SOUND switch. Audio must be running and stateMgr initialised
// before a test calls musicMgr.init, which applies the setting to the master volume. TearDown
// restores the shared switch and volume.
class MusicMgrTest : public testing_support::ObjectsTest {
  protected:
    void SetUp() override {
        // The final 0 keeps a driver already chosen in the environment; the variable has to be set
        // before the audio system starts.
        setenv("ALSOFT_DRIVERS", "null", 0);
        engine::AudioSystem::instance().start();
        ObjectsTest::SetUp();
        safe::require("common.objects.sound");
        sounds = contextMgr.newContext();
        engine::device().documentsDir = testing_support::freshDir("music").string();
        stateMgr.reset();
        stateMgr.init(*sounds);
    }
    void TearDown() override {
        musicMgr.reset();
        sounds->destroyObjects();
        stateMgr.reset();
        engine::device().documentsDir.clear();
        configSet("DISABLE_SOUND", false);
        setMasterVolume(1);
        ObjectsTest::TearDown();
    }
    std::shared_ptr<Context> sounds;
};

TEST_F(MusicMgrTest, TheSettingOffStartsTheTuneSilentlyAndPlayNeverRestartsIt) {
    // A fresh store has sound on, so one toggle turns it off.
    stateMgr.toggleSoundOn();
    musicMgr.init(*sounds);
    EXPECT_EQ(getMasterVolume(), 0);
    const std::shared_ptr<Sound>& tune = musicMgr.getSound();
    ASSERT_NE(tune, nullptr);
    EXPECT_TRUE(tune->isLooping());
    EXPECT_GT(tune->getLength(), 8) << "the theme file loaded";
    musicMgr.play();
    EXPECT_TRUE(tune->isPlaying());
    // Lets the tune advance, so that a rewind would show as a smaller position.
    frames(30);
    double position = tune->getPosition();
    musicMgr.play();
    EXPECT_GE(tune->getPosition(), position) << "a second play does not rewind";
}

TEST_F(MusicMgrTest, WithSilentSoundsTheTuneIsSilent) {
    configSet("DISABLE_SOUND", true);
    musicMgr.init(*sounds);
    // The switch leaves the master volume at 1; the sound itself is silent and does not report
    // playing.
    EXPECT_EQ(getMasterVolume(), 1);
    musicMgr.play();
    EXPECT_TRUE(musicMgr.getSound()->isSilent());
    EXPECT_FALSE(musicMgr.getSound()->isPlaying());
}

} // namespace musicMgrTest
