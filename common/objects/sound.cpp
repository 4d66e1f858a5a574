/*
 * Wraps an engine sound that may be absent: with no engine object, the getters give zero or false
 * and the commands do nothing. Loading, playing and fading also refuse once the object is
 * destroyed, while pausing, stopping and the setters test only the engine pointer. Fades are
 * actions made by the engine and handed to the owning context as well as to the caller. The
 * factory at the end decides for each sound whether it gets an engine object.
 */
#include "common/objects/sound.h"

#include "common/libs/config.h"
#include "common/libs/log.h"
#include "common/libs/util.h"
#include "common/objects/contextMgr.h"
#include "common/platform/environment.h"
#include "engine/audio.h"
#include "engine/sound.h"

#include <nlohmann/json.hpp>

namespace nimbo {

Sound::Sound(Context& context, bool silent) : mOwner(&context) {
    if (!silent) mEngine = std::make_unique<engine::Sound>();
    getClassName.override([](const auto&) { return std::string("sound"); });
    // stop() does not test destroyed(), so it still reaches the engine after the base destroy has
    // run.
    destroy.override([this](const Op<void()>::Super& super) {
        super();
        stop();
    });
}

// Defined here because deleting the engine object needs its full type, which the header only
// forward-declares.
Sound::~Sound() = default;

double Sound::getLength() const {
    return mEngine ? mEngine->length() : 0;
}
double Sound::getPosition() const {
    return mEngine ? mEngine->position() : 0;
}
double Sound::getVolume() const {
    return mEngine ? mEngine->volume() : 0;
}
bool Sound::isLooping() const {
    return mEngine && mEngine->isLooping();
}
bool Sound::isPaused() const {
    return mEngine && mEngine->isPaused();
}
bool Sound::isPlaying() const {
    return mEngine && mEngine->isPlaying();
}

void Sound::load(const std::string& filename, bool streaming) {
    if (!mEngine || destroyed()) return;
    try {
        mEngine->load(filename, streaming);
    } catch (const std::exception& e) {
        print(std::string("ERROR: ") + e.what());
    }
}

void Sound::loadRandom(const std::vector<std::string>& filenames) {
    if (filenames.empty()) return;
    // With three names the draw is 1 to 3, and subtracting 1 gives index 0 to 2.
    load(filenames[std::size_t(util::randomInt(1, int(filenames.size())) - 1)]);
}

void Sound::play() {
    if (mEngine && !destroyed()) mEngine->play();
}
void Sound::pause() {
    if (mEngine) mEngine->pause();
}
void Sound::stop() {
    if (mEngine) mEngine->stop();
}
void Sound::setLooping(bool looping) {
    if (mEngine) mEngine->setLooping(looping);
}
void Sound::setLoopPoints(double start, double end) {
    if (mEngine) mEngine->setLoopPoints(start, end);
}
void Sound::setPosition(double seconds) {
    if (mEngine) mEngine->setPosition(seconds);
}
void Sound::setVolume(double volume) {
    if (mEngine) mEngine->setVolume(volume);
}

namespace {
// The curve holds the mode by value, so the fade can go on calling it after this function has
// returned.
engine::VolumeFade::Curve curveOf(std::optional<engine::Ease> mode) {
    engine::Ease m = mode.value_or(engine::kDefaultEase);
    return [m](double t) { return engine::ease(m, t); };
}
} // namespace

std::shared_ptr<engine::Action> Sound::seekVolume(double goal, double length,
                                                  std::optional<engine::Ease> mode) {
    if (!mEngine || destroyed()) return nullptr;
    std::shared_ptr<engine::Action> fade = mEngine->seekVolume(goal, length, curveOf(mode));
    // mOwner is a plain pointer, so the context must still exist when a fade is requested.
    mOwner->addAction(fade);
    return fade;
}

std::shared_ptr<engine::Action> Sound::moveVolume(double delta, double length,
                                                  std::optional<engine::Ease> mode) {
    if (!mEngine || destroyed()) return nullptr;
    std::shared_ptr<engine::Action> fade = mEngine->moveVolume(delta, length, curveOf(mode));
    mOwner->addAction(fade);
    return fade;
}

void setMasterVolume(double volume) {
    engine::AudioSystem::instance().setMasterVolume(volume);
}
double getMasterVolume() {
    return engine::AudioSystem::instance().masterVolume();
}

NIMBO_MODULE("common.objects.sound") {
    contextMgr.registerFactoryMethod(newSound, [](Context& context) {
        // The flag is cleared before it is read again below, so a release build gets an audible
        // sound, and later calls skip the warning unless the flag is set again.
        if (configFlag("DISABLE_SOUND") && RELEASE) {
            print("WARNING: config.DISABLE_SOUND was true in your RELEASE build. You should "
                  "correct this. Turning on sound.");
            configSet("DISABLE_SOUND", false);
        }
        return std::make_shared<Sound>(context, configFlag("DISABLE_SOUND"));
    });
}

} // namespace nimbo
