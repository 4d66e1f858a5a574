#pragma once
// The game's own modal yes-or-no dialog on Android ("Really Quit?", "Exit
// Section?"): a dimmed screen, a panel with the question and a Yes and a No
// button on a layer of its own. While shown it is the newest foreground
// object, so it is drawn above the current screen and takes every touch-down
// first: Yes and No answer on the touch-down, the dim swallows every other
// touch. Only the first finger counts meanwhile.
#include "common/objects/group.h"
#include "common/objects/layer.h"
#include "common/objects/rect.h"
#include "common/objects/textbox.h"

#include <functional>
#include <memory>
#include <string>

namespace nimbo {

class AndroidDialog : public Group, public HasLayers {
  public:
    static constexpr const char* kSheet = "resources/androidDialog.fla";
    // Called with true for Yes, false for No.
    using Callback = std::function<void(bool yes)>;

    AndroidDialog();

    // Shows the dialog above the current screen, switches touches on (also
    // while the game has them off, as the system's dialog would take them)
    // and multi-touch off; nothing when already shown.
    void show();
    // Hides it, takes it off the foreground stack, switches touches off
    // again where they were off at show, and switches multi-touch on.
    void hide();
    bool isShown() const { return mShown; }
    // The question, and the answer callback (none: the answer is only a hide).
    void setText(const std::string& text);
    void setCallback(Callback callback) { mCallback = std::move(callback); }
    // Shows or hides the text, the buttons, the dim and the panel.
    void setVisible(bool visible);
    std::vector<std::shared_ptr<Layer>> getLayers() const override { return {mLayer}; }

    // The members (tests, screenshots).
    const std::shared_ptr<Prop>& getYesButton() const { return mYes; }
    const std::shared_ptr<Prop>& getNoButton() const { return mNo; }
    const std::shared_ptr<Textbox>& getTextbox() const { return mText; }

    // What newAndroidDialog makes: the dialog, hidden, with no callback.
    static std::shared_ptr<AndroidDialog> create(Context& context);

  private:
    void answer(bool yes);

    std::shared_ptr<Layer> mLayer;
    std::shared_ptr<Rect> mDim;
    std::shared_ptr<Prop> mPanel, mYes, mNo;
    std::shared_ptr<Textbox> mText;
    Callback mCallback;
    bool mShown = false;
    bool mTouchesBefore = true; // the touch switch when it was shown
};

inline const FactoryMethod<AndroidDialog> newAndroidDialog{"newAndroidDialog"};

} // namespace nimbo
