// The engine's sound system under OpenAL Soft's null backend (the test
// environment sets ALSOFT_DRIVERS=null), and without any device at all.
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/loop.h"
#include "engine/sound.h"
#include "engine/soundCache.h"
#include "engine/soundFile.h"
#include "tests/toneFile.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <thread>
#include <vector>

namespace soundEngineTest {

namespace fs = std::filesystem;

using testing_support::writeTone;

// Runs the sound system for about `seconds` of real time (the null backend
// plays in real time), stepping it as the frame loop would.
void playFor(double seconds) {
    using Clock = std::chrono::steady_clock;
    // Each step passes the time measured since the previous one, not a nominal 5 ms, because a
    // sleep may overrun. The steps therefore add up to the real time that passed, and the sound
    // system's clock keeps pace with the backend's.
    auto last = Clock::now();
    auto until = last + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        auto now = Clock::now();
        engine::AudioSystem::instance().update(std::chrono::duration<double>(now - last).count());
        last = now;
    }
}

// OpenAL Soft reads its drivers once, at the first device opened in the process.
void startAudio() {
    // The last argument 0 keeps a driver already chosen in the environment. The call has to come
    // before start(), which may open the process's first device.
    setenv("ALSOFT_DRIVERS", "null", 0);
    engine::AudioSystem::instance().start();
    engine::AudioSystem::instance().attach(engine::Loop::instance());
    engine::ActionManager::instance().attach(engine::Loop::instance());
}

// There is no TearDown: the device and the loop attachments stay for the next test in the same
// process, where SetUp starts and attaches them again. Tests that change shared settings, such as
// the master volume or the cache budget, put them back themselves.
struct AudioStarted : ::testing::Test {
    void SetUp() override { startAudio(); }
};

TEST_F(AudioStarted, TheNullBackendGivesADevice) {
    EXPECT_TRUE(engine::AudioSystem::instance().hasDevice());
}

// Follows one sound through its states. Playing is checked only with a lower bound, 0.05 s after
// 0.15 s of real time, since the backend's progress depends on scheduling; positions set or held
// while not playing are checked to a millisecond.
TEST_F(AudioStarted, MemorySoundPlaysPausesAndStops) {
    engine::Sound sound;
    sound.load(writeTone("memory", 1.0).string());
    EXPECT_FALSE(sound.isStreamed());
    EXPECT_NEAR(sound.length(), 1.0, 1e-3);
    EXPECT_FALSE(sound.isPlaying());
    sound.play();
    EXPECT_TRUE(sound.isPlaying());
    playFor(0.15);
    double at = sound.position();
    EXPECT_GT(at, 0.05);
    sound.pause();
    EXPECT_TRUE(sound.isPaused());
    EXPECT_FALSE(sound.isPlaying());
    double held = sound.position();
    playFor(0.1);
    EXPECT_NEAR(sound.position(), held, 1e-3);
    // A position set during a pause is kept, and the following play() goes on from it instead of
    // from where the pause fell.
    sound.setPosition(0.5);
    EXPECT_NEAR(sound.position(), 0.5, 1e-3);
    sound.play();
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_GE(sound.position(), 0.5 - 1e-3);
    sound.stop();
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(sound.position(), 0);
    sound.setPosition(5); // clamped to the length
    EXPECT_NEAR(sound.position(), 1.0, 1e-3);
}

// In 0.35 s the 0.1 s tone would run three and a half times. The plain sound has stopped and gone
// back to position 0, while the looping one is still playing and its position has wrapped, so it
// stays within one length.
TEST_F(AudioStarted, SoundEndsByItselfUnlessLooping) {
    engine::Sound once, looped;
    once.load(writeTone("once", 0.1).string());
    looped.load(writeTone("looped", 0.1).string());
    looped.setLooping(true);
    EXPECT_TRUE(looped.isLooping());
    once.play();
    looped.play();
    playFor(0.35);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(once.position(), 0);
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_LT(looped.position(), 0.1 + 1e-3);
}

// Runs once for a sound held in memory and once for a streamed one, as both must obey the same
// loop points.
TEST_F(AudioStarted, LoopPointsKeepALoopedSoundInTheirStretch) {
    for (bool streamed : {false, true}) {
        engine::Sound sound;
        sound.load(writeTone(streamed ? "points-stream" : "points", 1.0).string(), streamed);
        sound.setLooping(true);
        sound.setLoopPoints(0.2, 0.3);
        sound.play();
        // Playing from 0, the sound reaches 0.3 after 0.3 s and then repeats the 0.1 s stretch
        // about three times. Were the points ignored, it would stand near 0.6, well outside the
        // range checked below.
        playFor(0.6);
        EXPECT_TRUE(sound.isPlaying()) << streamed;
        double at = sound.position();
        EXPECT_GE(at, 0.2 - 0.02) << streamed;
        EXPECT_LE(at, 0.3 + 0.02) << streamed;
    }
}

TEST_F(AudioStarted, SeveralStreamsPlayAtOnce) {
    engine::Sound music, speech;
    music.load(writeTone("music", 2.0, 2, true).string(), true);
    speech.load(writeTone("speech", 2.0).string(), true);
    EXPECT_TRUE(music.isStreamed());
    EXPECT_NEAR(music.length(), 2.0, 0.01);
    music.play();
    speech.play();
    playFor(0.6); // longer than the queued buffers: refills must happen
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(speech.isPlaying());
    EXPECT_GT(music.position(), 0.4);
    EXPECT_GT(speech.position(), 0.4);
    music.setPosition(1.5);
    EXPECT_NEAR(music.position(), 1.5, 0.01);
    // By now speech has played about 0.6 + 1.2 = 1.8 s of its 2 s, so it is still going when music
    // has ended. A longer wait here or above would use up that 0.2 s margin.
    playFor(1.2); // well past the end of the stream (0.5 s left)
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(speech.isPlaying());
    music.play(); // plays again from the start
    EXPECT_TRUE(music.isPlaying());
    EXPECT_LT(music.position(), 0.1);
}

// Frames are run by hand, so the fade's progress depends on the number of frames and not on real
// time. At 60 frames a second, the 0.5 s fade takes 30 of them.
TEST_F(AudioStarted, FadesAdvanceWithTheFrameLoopAndMasterVolumeIsTheListenerGain) {
    engine::Sound sound;
    sound.load(writeTone("fade", 1.0).string());
    sound.setVolume(0.8);
    // Goes from 0.8 to 0.2, so the middle value is 0.5.
    auto fade = sound.seekVolume(0.2, 0.5);
    EXPECT_FALSE(fade->isDone());
    for (int i = 0; i < 15; ++i)
        engine::Loop::instance().runFrame(); // 0.25 s: half way
    EXPECT_NEAR(sound.volume(), 0.5, 1e-6);  // the smooth ease passes the middle at the middle
    for (int i = 0; i < 15; ++i)
        engine::Loop::instance().runFrame();
    EXPECT_TRUE(fade->isDone());
    EXPECT_NEAR(sound.volume(), 0.2, 1e-9);
    // A relative move: 0.2 - 0.5 gives -0.3, which is held at 0. With a duration of 0 it finishes
    // in the first frame that runs.
    auto down = sound.moveVolume(-0.5, 0, [](double t) { return t; });
    engine::Loop::instance().runFrame();
    EXPECT_TRUE(down->isDone());
    EXPECT_EQ(sound.volume(), 0); // clamped
    // A second fade on the same sound ends the first at once. No frame runs in between, so
    // replaced is done only because latest took its place.
    auto replaced = sound.seekVolume(1, 1);
    auto latest = sound.seekVolume(0.5, 1);
    EXPECT_TRUE(replaced->isDone());
    EXPECT_FALSE(latest->isDone());

    // The master volume belongs to the shared system, so it is set back to 1 for the tests that
    // follow.
    engine::AudioSystem::instance().setMasterVolume(0);
    EXPECT_EQ(engine::AudioSystem::instance().masterVolume(), 0);
    engine::AudioSystem::instance().setMasterVolume(1);
    EXPECT_EQ(engine::AudioSystem::instance().masterVolume(), 1);
}

TEST_F(AudioStarted, AnUnreadableFileThrowsNamingItAndLeavesTheSoundEmpty) {
    fs::path bad = testing_support::freshDir("sound-bad") / "broken.ogg";
    {
        std::FILE* f = std::fopen(bad.c_str(), "w");
        std::fputs("not a sound", f);
        std::fclose(f);
    }
    engine::Sound sound;
    // The same object tries both files, one that exists but cannot be decoded and one that is
    // absent. After each failure it must report itself unloaded, and play() must do nothing.
    for (const fs::path& file : {bad, bad.parent_path() / "missing.ogg"}) {
        try {
            sound.load(file.string());
            ADD_FAILURE() << "no error for " << file;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
        EXPECT_FALSE(sound.isLoaded());
        sound.play();
        EXPECT_FALSE(sound.isPlaying());
        EXPECT_EQ(sound.length(), 0);
    }
}

TEST_F(AudioStarted, SoundsOfOneFileShareItsDecodingUntilTheFileChanges) {
    engine::SoundCache& cache = engine::SoundCache::instance();
    const std::string file = writeTone("shared", 1.0).string();
    // Decodes through SoundFile directly, giving samples to compare with the cached ones without
    // adding to the cache's decode count.
    auto decodedFresh = [&file] {
        engine::SoundFile reader;
        reader.open(file);
        return reader.readAll();
    };
    // The cache is shared by the whole process and may have decoded files for other tests, so the
    // checks count from this value.
    const std::size_t before = cache.decodes();
    engine::Sound first, second;
    first.load(file);
    second.load(file);
    EXPECT_EQ(cache.decodes(), before + 1) << "the second sound decoded the file again";
    EXPECT_EQ(cache.get(file)->samples, decodedFresh());
    EXPECT_EQ(first.length(), second.length());
    first.setLooping(true);
    second.play();
    first.play();
    playFor(0.05);
    EXPECT_TRUE(first.isPlaying() && second.isPlaying());
    EXPECT_FALSE(second.isLooping()) << "loop settings stay with each sound";

    // The same path written anew, longer and with a later time: read again.
    writeTone("shared", 2.0);
    // Moving the time two seconds ahead makes the change visible even where file times are coarse
    // and both writes fall in one tick.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
    engine::Sound third;
    third.load(file);
    EXPECT_EQ(cache.decodes(), before + 2);
    EXPECT_NEAR(third.length(), 2.0, 1e-3);
    EXPECT_EQ(cache.get(file)->samples, decodedFresh());
    EXPECT_NEAR(first.length(), 1.0, 1e-3) << "a loaded sound keeps what it uploaded";
}

TEST_F(AudioStarted, TheSoundCacheStaysInItsBudgetDroppingTheLeastRecentlyUsed) {
    engine::SoundCache& cache = engine::SoundCache::instance();
    cache.clear();
    // One second of tone is 22050 samples of 2 bytes, 44100 bytes. The budget of 88200 therefore
    // holds exactly two of the one-second files, and adding a third must push one out.
    const std::size_t oneSecond = 22050 * sizeof(std::int16_t);
    const std::string a = writeTone("lru-a", 1.0).string(), b = writeTone("lru-b", 1.0).string(),
                      c = writeTone("lru-c", 1.0).string(),
                      big = writeTone("lru-big", 3.0).string();
    cache.setBudget(2 * oneSecond);
    cache.get(a);
    cache.get(b);
    cache.get(a); // b is now the least recently used
    cache.get(c);
    EXPECT_LE(cache.bytes(), cache.budget());
    // Taken after c was added: the two gets that follow must be hits and leave it unchanged, and
    // the later checks count from it.
    std::size_t decodes = cache.decodes();
    cache.get(a);
    cache.get(c);
    EXPECT_EQ(cache.decodes(), decodes) << "a and c should have stayed";
    cache.get(b);
    EXPECT_EQ(cache.decodes(), decodes + 1) << "b should have been dropped";
    // Larger than the whole budget: decoded, not kept, the rest untouched.
    EXPECT_EQ(cache.get(big)->samples.size(), 3 * 22050u);
    // At 3 s the samples take 132300 bytes, over the 88200 allowed. Each get decodes the file
    // again, so with b's one decode the total is three.
    cache.get(big);
    EXPECT_EQ(cache.decodes(), decodes + 3);
    EXPECT_LE(cache.bytes(), cache.budget());
    cache.setBudget(engine::SoundCache::kDefaultBudget);
}

// Uses no fixture because it starts the system itself, loads a sound while a device may exist, and
// then takes the device away. Calling update() directly with fixed steps makes the positions
// exact.
TEST(AudioWithoutDevice, EveryCallWorksOnTheSoundsOwnClock) {
    engine::AudioSystem& audio = engine::AudioSystem::instance();
    startAudio();
    const bool hadDevice = audio.hasDevice();
    engine::Sound kept;
    kept.load(writeTone("kept", 1.0).string());
    audio.shutdown(); // as on a machine with no audio at all
    EXPECT_FALSE(audio.hasDevice());
    kept.play();
    for (int i = 0; i < 30; ++i)
        audio.update(1.0 / 60);
    EXPECT_NEAR(kept.position(), 0.5, 1e-6);

    engine::Sound sound;
    sound.load(writeTone("nodevice", 0.5).string(), true);
    sound.setLooping(true);
    sound.setLoopPoints(0.1, 0.3);
    sound.play();
    for (int i = 0; i < 24; ++i)
        audio.update(1.0 / 60); // 0.4 s: 0.3, then 0.1 more from 0.1
    EXPECT_NEAR(sound.position(), 0.2, 1e-6);
    sound.pause();
    audio.update(1.0 / 60);
    EXPECT_NEAR(sound.position(), 0.2, 1e-6);
    // With looping off the loop points no longer hold it: from 0.2, another 0.5 s passes the 0.5 s
    // length and the sound ends.
    sound.setLooping(false);
    sound.play();
    for (int i = 0; i < 30; ++i)
        audio.update(1.0 / 60);
    EXPECT_FALSE(sound.isPlaying());
    // Brings the system back for later tests. The result is compared with hadDevice, so the test
    // also holds where no device could be opened at the start.
    audio.start();
    EXPECT_EQ(audio.hasDevice(), hadDevice);
}

} // namespace soundEngineTest
