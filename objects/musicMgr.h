#pragma once
// The game's one theme tune: streamed, looping, for the whole run, at the
// master volume that the sound setting allows (1 on, 0 off; the tune keeps
// playing at 0).
#include <memory>
#include <string>

namespace nimbo {

class Context;
class Sound;

inline const std::string kThemeFile = "resources/sounds/episode1/NQZ2_theme.ogg";

class MusicMgr {
  public:
    // Makes the tune's Sound in the context (the global one, never emptied),
    // loads the theme streamed, sets it looping and sets the master volume
    // from the progress store's sound setting. After stateMgr.init.
    void init(Context& context);
    // Starts the tune unless it is already playing.
    void play();
    // The tune (null before init; tests).
    const std::shared_ptr<Sound>& getSound() const { return mSound; }
    // Forgets the tune (tests).
    void reset() { mSound.reset(); }

  private:
    std::shared_ptr<Sound> mSound;
};

extern MusicMgr musicMgr;

} // namespace nimbo
