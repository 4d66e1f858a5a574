/*
 * Draws a modal two-button dialog and turns a touch or a direct call into one answer. show stores
 * the texts and callback and, if needed, registers a draw hook with the loop. Both takeTouch and
 * draw get the button rectangles from the same functions, so what is drawn and what is hit stay in
 * step. answer hides the dialog before it tells the callback.
 */
#include "engine/nativeDialog.h"

#include "engine/font.h"
#include "engine/host.h"
#include "engine/logSink.h"
#include "engine/loop.h"
#include "engine/textBlock.h"

#include <SDL.h>
#include <algorithm>

namespace engine {

namespace {

// The panel in window pixels: centred, up to 600 wide and 260 high.
Rect panelRect(int w, int h) {
    // A 960x640 window gives the full 600x260 panel; a 400x300 one gives 360x240.
    const double pw = std::min(600.0, w * 0.9), ph = std::min(260.0, h * 0.8);
    return {(w - pw) / 2, (h - ph) / 2, (w + pw) / 2, (h + ph) / 2};
}

void fill(SDL_Renderer* renderer, const Rect& r, Uint8 red, Uint8 green, Uint8 blue, Uint8 a) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, red, green, blue, a);
    SDL_FRect rect{float(r.xMin), float(r.yMin), float(r.xMax - r.xMin), float(r.yMax - r.yMin)};
    SDL_RenderFillRectF(renderer, &rect);
}

bool inside(const Rect& r, double x, double y) {
    return x >= r.xMin && x <= r.xMax && y >= r.yMin && y <= r.yMax;
}

} // namespace

NativeDialog& NativeDialog::instance() {
    static NativeDialog dialog;
    return dialog;
}

void NativeDialog::show(const std::string& title, const std::string& message,
                        const std::string& positive, const std::string& negative, bool cancellable,
                        Callback callback) {
    mTitle = title;
    mMessage = message;
    mPositive = positive;
    mNegative = negative;
    mCancellable = cancellable;
    mCallback = std::move(callback);
    // Forgets a press made on a replaced dialog, so its release cannot answer this one.
    mPressed = 0;
    mShown = true;
    // Added at the first show, so it runs after the render table's drawing.
    if (!mDrawHook)
        mDrawHook = Loop::instance().addHook(Phase::Draw, [this](double) {
            // The display is looked up on each frame, since it may not be open when the hook runs.
            Host& host = Host::instance();
            if (mShown && host.display().isOpen()) draw(host.display().renderer());
        });
    printLine("dialog shown: " + title);
}

void NativeDialog::answer(bool positive) {
    if (!mShown) return;
    mShown = false;
    mPressed = 0;
    // The callback is moved out and the state cleared before the call, so it may show another
    // dialog without that one being overwritten afterwards. A second answer finds nothing shown
    // and returns.
    Callback callback = std::move(mCallback);
    mCallback = nullptr;
    printLine("dialog answered: " + (positive ? mPositive : mNegative));
    if (callback) callback(positive);
}

bool NativeDialog::takeTouch(const TouchEvent& event) {
    if (!mShown) return false;
    // Further fingers are swallowed but cannot press a button.
    if (event.index != 0) return true;
    const Display& display = Host::instance().display();
    const int w = display.isOpen() ? display.width() : kDefaultWidth;
    const int h = display.isOpen() ? display.height() : kDefaultHeight;
    int on = inside(positiveButton(w, h), event.x, event.y)   ? 1
             : inside(negativeButton(w, h), event.x, event.y) ? -1
                                                              : 0;
    // A press outside both buttons stores 0, so sliding onto a button before release does not
    // answer.
    if (event.phase == TouchPhase::Down) mPressed = on;
    if (event.phase == TouchPhase::Up) {
        // Releasing on the other button, or on neither, leaves the dialog open.
        if (on != 0 && on == mPressed) answer(on > 0);
        mPressed = 0;
    }
    return true;
}

// In a 960x640 window the panel spans (180, 190) to (780, 450), so this button spans (490, 370) to
// (760, 430). The 10 pixels either side of the middle leave a gap of 20 between the buttons.
Rect NativeDialog::positiveButton(int w, int h) const {
    Rect p = panelRect(w, h);
    const double mid = (p.xMin + p.xMax) / 2;
    return {mid + 10, p.yMax - 80, p.xMax - 20, p.yMax - 20};
}

Rect NativeDialog::negativeButton(int w, int h) const {
    Rect p = panelRect(w, h);
    const double mid = (p.xMin + p.xMax) / 2;
    return {p.xMin + 20, p.yMax - 80, mid - 10, p.yMax - 20};
}

void NativeDialog::drawText(SDL_Renderer* renderer, const std::string& text, double point, double x,
                            double y, double width, const float color[4]) {
    if (mFontFile.empty() || text.empty()) return;
    auto font = std::make_shared<Font>();
    try {
        font->load(mFontFile, "", point);
    } catch (const std::exception&) {
        return; // a missing font leaves the boxes without text
    }
    TextBlock box;
    box.setFont(font);
    box.setYFlip(false);
    box.setAlignment(Align::Center);
    box.setRect(width, 0);
    box.setString(text);
    TextTransform at;
    at.tx = x;
    at.ty = y;
    box.draw(renderer, at, color);
}

void NativeDialog::draw(SDL_Renderer* renderer) {
    if (!mShown || !renderer) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    // Painted from back to front: a veil over the whole window, the panel's offset shadow, the
    // panel, then the buttons and texts.
    fill(renderer, {0, 0, double(w), double(h)}, 0, 0, 0, 140);
    Rect p = panelRect(w, h);
    fill(renderer, {p.xMin + 4, p.yMin + 6, p.xMax + 4, p.yMax + 6}, 0, 0, 0, 90);
    fill(renderer, p, 250, 250, 250, 255);
    Rect pos = positiveButton(w, h), neg = negativeButton(w, h);
    fill(renderer, neg, 225, 228, 232, 255);
    fill(renderer, pos, 38, 132, 214, 255);
    const float dark[4] = {0.1f, 0.1f, 0.12f, 1}, white[4] = {1, 1, 1, 1};
    // Leaves a margin of 20 pixels on each side, so a 600 wide panel has 560 for text.
    const double width = p.xMax - p.xMin - 40, cx = (p.xMin + p.xMax) / 2;
    // Text boxes are placed by their centre; the rectangle has no height, so
    // the first line starts at the given y.
    drawText(renderer, mTitle, 15, cx, p.yMin + 22, width, dark);
    drawText(renderer, mMessage, 10, cx, p.yMin + 80, width, dark);
    drawText(renderer, mNegative, 11, (neg.xMin + neg.xMax) / 2, neg.yMin + 20, neg.xMax - neg.xMin,
             dark);
    drawText(renderer, mPositive, 11, (pos.xMin + pos.xMax) / 2, pos.yMin + 20, pos.xMax - pos.xMin,
             white);
}

void NativeDialog::reset() {
    mShown = false;
    mPressed = 0;
    mCallback = nullptr;
    // Hook ids start at 1, so 0 means none and the next show adds a new hook. Loop::reset drops
    // the hook without clearing the id here; call this as well, or later dialogs are not drawn.
    if (mDrawHook) Loop::instance().removeHook(mDrawHook);
    mDrawHook = 0;
}

} // namespace engine
