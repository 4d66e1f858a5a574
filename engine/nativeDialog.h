#pragma once
// The device's native two-button dialog (a title, a message, a positive and a
// negative button), stood in on the simulated devices: it is drawn in the
// window above everything the game draws and answered by a touch on one of
// its buttons (a press and a release on the same button) or by the input
// file's entry {"frame": N, "dialog": "positive" | "negative"}. While it is
// shown every touch goes to it and none reaches the game. The answer is told
// to the callback outside any coroutine, once.
#include "engine/geometry.h"
#include "engine/inputTouch.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Renderer;

namespace engine {

class Font;

class NativeDialog {
  public:
    // Called with true for the positive button, false for the negative one.
    using Callback = std::function<void(bool positive)>;

    static NativeDialog& instance();

    // The font file its texts are drawn in (none: the boxes without text).
    void setFontFile(const std::string& file) { mFontFile = file; }
    // Shows the dialog, replacing one that is shown. A dialog that is not
    // cancellable ends only by an answer. Logs "dialog shown: TITLE".
    void show(const std::string& title, const std::string& message, const std::string& positive,
              const std::string& negative, bool cancellable, Callback callback);
    bool isShown() const { return mShown; }
    bool isCancellable() const { return mCancellable; }
    const std::string& title() const { return mTitle; }

    // Answers the shown dialog (logs "dialog answered: LABEL"); nothing when
    // none is shown.
    void answer(bool positive);
    // A touch of the window while shown: taken (true), and a release on the
    // button that was pressed answers. Not shown: not taken (false).
    bool takeTouch(const TouchEvent& event);

    // The window size touches are read against when no display is open.
    static constexpr int kDefaultWidth = 960, kDefaultHeight = 640;
    // The buttons' rectangles in window pixels (y down) for a window of that size.
    Rect positiveButton(int windowWidth, int windowHeight) const;
    Rect negativeButton(int windowWidth, int windowHeight) const;
    // Draws it onto the renderer when shown (the loop's draw phase does this).
    void draw(SDL_Renderer* renderer);

    // Hidden, no callback (tests).
    void reset();

  private:
    NativeDialog() = default;
    void drawText(SDL_Renderer* renderer, const std::string& text, double point, double x, double y,
                  double width, const float color[4]);

    std::string mFontFile;
    std::string mTitle, mMessage, mPositive, mNegative;
    bool mCancellable = false;
    bool mShown = false;
    int mPressed = 0; // 1 positive, -1 negative, 0 none
    Callback mCallback;
    int mDrawHook = 0;
};

} // namespace engine
