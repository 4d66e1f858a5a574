#pragma once
// A Sound plays one audio file: a sound effect decoded into memory, or music
// streamed while it plays. With the configuration switch DISABLE_SOUND set,
// every Sound is silent: the same operations, nothing played, empty results.
#include "common/objects/context.h"
#include "engine/action.h"
#include "engine/ease.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Sound;
}

namespace nimbo {

class Sound : public BaseObject {
  public:
    // An engine sound, or the silent object when `silent`.
    Sound(Context& context, bool silent);
    ~Sound() override;

    bool isSilent() const { return !mEngine; }

    // Length and play position in seconds, volume 0 to 1; 0 when silent.
    double getLength() const;
    double getPosition() const;
    double getVolume() const;
    bool isLooping() const;
    bool isPaused() const;
    bool isPlaying() const;

    // Loads a file, decoded into memory (default) or streamed while playing.
    // A file that cannot be read leaves the sound empty and prints why.
    void load(const std::string& filename, bool streaming = false);
    // Loads one of the files, chosen with equal chance by the shared random generator.
    void loadRandom(const std::vector<std::string>& filenames);

    void play();
    void pause();
    // Stops and rewinds; also what emptying the context does.
    void stop() override;
    void setLooping(bool looping);
    // The stretch (seconds) that looping repeats.
    void setLoopPoints(double start, double end);
    void setPosition(double seconds);
    void setVolume(double volume);

    // Eases the volume to a goal, or by a delta, over `length` seconds with
    // the ease mode (the default ease when none), records the action with the
    // context (emptying it stops the fade) and returns it; nothing when silent.
    std::shared_ptr<engine::Action> seekVolume(double goal, double length,
                                               std::optional<engine::Ease> mode = {});
    std::shared_ptr<engine::Action> moveVolume(double delta, double length,
                                               std::optional<engine::Ease> mode = {});

  private:
    Context* mOwner;
    std::unique_ptr<engine::Sound> mEngine;
};

// Makes a Sound: prints the release warning and turns sound back on the first
// time DISABLE_SOUND is found set in a release build.
inline const FactoryMethod<Sound> newSound{"newSound"};

// The master volume of the sound system, 0 to 1 (the music manager and the
// options screen set it to 1 or 0).
void setMasterVolume(double volume);
double getMasterVolume();

} // namespace nimbo
