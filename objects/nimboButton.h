#pragma once
// The coloured push button of the questions: a Button drawn from
// "resources/buttons.fla" in one of six colours, that shows its pressed frame
// while a finger is on it and clicks when pressed and when released. The
// question decides what a press does through the Button's hooks; the button
// only looks and sounds pressed. "Enabled" below is the touch flag as it stood
// when the event arrived. Its class name stays "button".
#include "common/objects/button.h"
#include "common/objects/sound.h"
#include "common/objects/spriteDeck.h"

#include <memory>
#include <optional>

namespace nimbo {

class NimboButton : public Button {
  public:
    static constexpr const char* kSheet = "resources/buttons.fla";
    // Styles: the frame shown while released; the pressed frame is the next one.
    static constexpr int STYLE_RED = 1;
    static constexpr int STYLE_GREEN = 4;
    static constexpr int STYLE_BLUE = 7;
    static constexpr int STYLE_YELLOW = 10;
    static constexpr int STYLE_ORANGE = 13;
    static constexpr int STYLE_WHITE = 16;

    NimboButton();

    // Shows frame `style` at once and makes it the up frame, `style` + 1 the
    // down frame. Any number is accepted.
    void setStyle(int style);
    // Holds the button pressed through releases and shows the down frame; no sound.
    void setHold();
    // Lets it go and shows the up frame; no sound.
    void clearHold();
    bool isHeld() const { return mHold; }
    // Present for completeness: nothing sends a cancel to the button.
    void handleTouchCancel(double, double) {}

    std::optional<int> getUpFrame() const { return mUpFrame; }
    std::optional<int> getDownFrame() const { return mDownFrame; }
    const std::shared_ptr<Sound>& getDownClick() const { return mDownClick; }
    const std::shared_ptr<Sound>& getUpClick() const { return mUpClick; }

    // What newNimboButton makes: the button on the shared sheet of the
    // context, with its two clicks, no style chosen and no layer.
    static std::shared_ptr<NimboButton> create(Context& context);

  private:
    bool shows(const std::optional<int>& frame) const { return frame && getIndex() == *frame; }
    void show(const std::optional<int>& frame);

    std::shared_ptr<SpriteDeck> mSheet;
    std::optional<int> mUpFrame, mDownFrame;
    bool mHold = false;
    std::shared_ptr<Sound> mDownClick, mUpClick;
};

inline const FactoryMethod<NimboButton> newNimboButton{"newNimboButton"};

} // namespace nimbo
