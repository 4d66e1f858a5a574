// The Sound object: engine sounds through a context, the silent object under
// DISABLE_SOUND, and the release build's override with its warning.
#include "common/libs/config.h"
#include "common/libs/util.h"
#include "common/objects/sound.h"
#include "common/platform/environment.h"
#include "engine/audio.h"
#include "tests/objectsFixture.h"
#include "tests/toneFile.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace soundObjectTest {

using namespace nimbo;

// Sounds are made in a context of their own, apart from the base fixture's context that runs the
// threads. A test can then destroy its sounds without touching the thread that waits on them.
class SoundTest : public testing_support::ObjectsTest {
  protected:
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 0);
        engine::AudioSystem::instance().start();
        ObjectsTest::SetUp();
        // Fades are actions, so they advance only when the manager is attached to the loop whose
        // frames the tests run.
        engine::ActionManager::instance().attach(engine::Loop::instance());
        safe::require("common.objects.sound");
        sounds = contextMgr.newContext(); // made after the factory was registered
        configSet("DISABLE_SOUND", false);
    }
    // Destroys the sounds first, while the base fixture is still set up, then resets the two
    // global flags that tests change, so that a test using the silent object or RELEASE does not
    // affect the next.
    void TearDown() override {
        sounds->destroyObjects();
        configSet("DISABLE_SOUND", false);
        RELEASE = false;
        ObjectsTest::TearDown();
    }
    std::shared_ptr<Context> sounds;
    // Written when the fixture is constructed, before SetUp, so every test has a one-second file
    // ready.
    const std::string tone = testing_support::writeTone("object", 1.0).string();
};

TEST_F(SoundTest, PlaysPausesLoopsAndFadesThroughTheContext) {
    auto sound = newSound(sounds);
    EXPECT_EQ(sound->getClassName(), "sound");
    EXPECT_FALSE(sound->isSilent());
    sound->load(tone);
    EXPECT_NEAR(sound->getLength(), 1.0, 1e-3);
    sound->setLooping(true);
    EXPECT_TRUE(sound->isLooping());
    sound->setLoopPoints(0.2, 0.8);
    sound->play();
    EXPECT_TRUE(sound->isPlaying());
    // The sound is playing when its position is set, so the check leaves 0.05 s for it to move on.
    sound->setPosition(0.5);
    EXPECT_NEAR(sound->getPosition(), 0.5, 0.05);
    sound->pause();
    EXPECT_TRUE(sound->isPaused());
    EXPECT_FALSE(sound->isPlaying());
    sound->play();
    EXPECT_EQ(sound->getVolume(), 1);

    // A fade is an action that `wait` waits on.
    bool faded = false;
    int framesTaken = 0;
    auto thread = newThread(context);
    thread->run([&] {
        auto fade = sound->seekVolume(0, 0.5, engine::Ease::Linear);
        util::wait(fade);
        faded = true;
    });
    // The limit of 100 frames makes a fade that never ends fail the test instead of hanging it.
    while (!faded && framesTaken < 100) {
        frames(1);
        ++framesTaken;
    }
    EXPECT_TRUE(faded);
    EXPECT_NEAR(framesTaken, 32, 2); // 30 frames of fade after the thread's first frame
    EXPECT_EQ(sound->getVolume(), 0);

    setMasterVolume(0);
    EXPECT_EQ(getMasterVolume(), 0);
    setMasterVolume(1);
    EXPECT_EQ(getMasterVolume(), 1);
}

// The fade lasts 10 s and no frame is run, so it can be done only because destroying the context's
// objects ended it. The shared pointer keeps the object valid afterwards, and calls on it must be
// harmless.
TEST_F(SoundTest, DestroyingStopsAndEmptyingStopsTheFade) {
    auto sound = newSound(sounds);
    sound->load(tone);
    sound->play();
    auto fade = sound->moveVolume(-0.5, 10);
    ASSERT_TRUE(fade);
    sounds->destroyObjects();
    EXPECT_TRUE(fade->isDone());
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_TRUE(sound->destroyed());
    sound->destroy(); // a second destroy is harmless
    sound->play();
    EXPECT_FALSE(sound->isPlaying());
}

// Where the engine's own load throws, this one reports the file in the log and returns, leaving a
// sound that can be called but stays silent with length 0.
TEST_F(SoundTest, AMissingFilePrintsAnErrorAndTheSoundStaysEmpty) {
    testing_support::LogCapture log;
    auto sound = newSound(sounds);
    sound->load("resources/sounds/missing.ogg", true);
    EXPECT_TRUE(log.contains("resources/sounds/missing.ogg")) << log.text();
    sound->play();
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(sound->getLength(), 0);
}

TEST_F(SoundTest, DisabledSoundGivesTheSilentObject) {
    // Set before newSound, which chooses between the real and the silent object when it is called.
    configSet("DISABLE_SOUND", true);
    auto sound = newSound(sounds);
    EXPECT_TRUE(sound->isSilent());
    EXPECT_EQ(sound->getClassName(), "sound");
    sound->load(tone);
    sound->loadRandom({tone, tone});
    sound->play();
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_FALSE(sound->isPaused());
    EXPECT_FALSE(sound->isLooping());
    EXPECT_EQ(sound->getLength(), 0);
    EXPECT_EQ(sound->getPosition(), 0);
    EXPECT_EQ(sound->getVolume(), 0);
    // There is no fade to return, so callers get null. The thread below shows that util::wait
    // accepts it and lets the script go on.
    EXPECT_EQ(sound->seekVolume(0, 1), nullptr);
    EXPECT_EQ(sound->moveVolume(1, 1), nullptr);
    bool waited = false;
    newThread(context)->run([&] {
        util::wait(sound->seekVolume(0, 1));
        waited = true;
    });
    frames(2);
    EXPECT_TRUE(waited);
    sound->destroy();
}

// The first newSound turns the flag off as it warns, so the second finds sound already enabled and
// prints nothing. Both the count of 1 and the final flag check depend on this.
TEST_F(SoundTest, ReleaseBuildTurnsSoundOnWithOneWarning) {
    configSet("DISABLE_SOUND", true);
    RELEASE = true;
    testing_support::LogCapture log;
    auto first = newSound(sounds);
    auto second = newSound(sounds);
    const std::string warning = "WARNING: config.DISABLE_SOUND was true in your RELEASE build. "
                                "You should correct this. Turning on sound.";
    int count = 0;
    for (const std::string& line : log.lines())
        count += line == warning;
    EXPECT_EQ(count, 1) << log.text();
    EXPECT_FALSE(first->isSilent());
    EXPECT_FALSE(second->isSilent());
    EXPECT_FALSE(configFlag("DISABLE_SOUND"));
}

TEST_F(SoundTest, LoadRandomLoadsOneOfTheFiles) {
    auto sound = newSound(sounds);
    const std::string other = testing_support::writeTone("other", 0.5).string();
    // Either file may be chosen; their different lengths, 1.0 and 0.5 s, show that one of them was
    // really loaded.
    sound->loadRandom({tone, other});
    double length = sound->getLength();
    EXPECT_TRUE(std::abs(length - 1.0) < 1e-3 || std::abs(length - 0.5) < 1e-3) << length;
}

} // namespace soundObjectTest
