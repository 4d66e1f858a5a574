#pragma once
// SoundButton: the options screen's sound switch. Its release toggles the
// sound setting, saves it and reports it.
#include "objects/menuDeck.h"

namespace nimbo {

class SoundButton : public OptionButton {
  public:
    // Shows SOUND_ON with the master volume at 1 when sound is on, else
    // SOUND_OFF with it at 0. Called once at creation.
    void refresh();
    // Flips the setting; if sound is now on, plays the click (before the
    // volume comes back); refreshes, saves, then sends "clk_sound".
    void toggle();

    static std::shared_ptr<SoundButton> create(Context& context);
};

inline const FactoryMethod<SoundButton> newSoundButton{"newSoundButton"};

} // namespace nimbo
