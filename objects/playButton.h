#pragma once
// The pulsing play button of an episode, which nothing in the game creates: a
// Button on the options sheet with a "PLAY!" text that pulses for ever.
#include "common/objects/button.h"
#include "common/objects/textbox.h"
#include "common/objects/thread.h"

#include <memory>

namespace nimbo {

class Group;

class PlayButton : public Button {
  public:
    PlayButton();

    // The button and its text join the group. setLayer moves both to a
    // layer; setPriority gives the button p and the text p + 1.
    void setGroup(const std::shared_ptr<Group>& group);
    const std::shared_ptr<Textbox>& getText() const { return mText; }

    // What newPlayButton makes for episode `episode` (which must be given).
    static std::shared_ptr<PlayButton> create(Context& context, std::optional<int> episode);

  private:
    std::shared_ptr<Textbox> mText;
    std::shared_ptr<Thread> mThread;
};

inline const FactoryMethod<PlayButton, std::optional<int>> newPlayButton{"newPlayButton"};

} // namespace nimbo
