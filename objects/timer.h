#pragma once
// The episode timer: an on-screen clock that adds up the periods in which it
// runs and shows the total with one decimal at the bottom left of the screen,
// with a small pulse once a second. It is the time source of every scene,
// episode and question time. Also `formattedTime`, the game's one time format.
#include "common/objects/context.h"
#include "common/objects/layer.h"
#include "common/objects/transform.h"

#include <memory>
#include <string>
#include <vector>

namespace nimbo {

class Fsm;
class Group;
class State;
class Textbox;

// Seconds as text with exactly one decimal, rounded, no unit ("%.1f"):
// 8.06 gives "8.1", 0 gives "0.0".
std::string formattedTime(double time);

class Timer : public BaseObject, public HasLayers {
  public:
    // Made by newTimer: paused, no segments (time 0), the text hidden.
    explicit Timer(Context& context);

    // The sum of all segments, as last brought up to date (each frame while
    // running, so it can lag the clock by one frame).
    double getTime() const;
    // formattedTime of the total.
    std::string getText() const;

    // Each of these changes state through the state machine's goTo unless the
    // timer is already in that state: called from a coroutine it suspends the
    // caller for one frame. resume begins a new segment and shows the text;
    // pause ends counting and hides it; stop ends counting and leaves the last
    // value shown. reset is pause, then all segments dropped (total 0).
    // stop is also what emptying the context calls before destroy: a timer
    // still alive then is stopped first (the flow destroys it by hand before,
    // after which stop does nothing).
    void resume();
    void pause();
    void stop() override;
    void reset();

    // Colour of the text (components 0 to 1); lost at a flip back upright.
    void setColor(double r, double g, double b, double a);
    // Toggles the text between upside down (top right) and upright; the text
    // is shown afterwards whatever the state.
    void flip();
    bool isFlipped() const { return mFlipped; }

    std::vector<std::shared_ptr<Layer>> getLayers() const override { return {mLayer}; }
    // The text box now in use (tests).
    std::shared_ptr<Textbox> getTextbox() const { return mText; }
    // The pulse animation of the current running period, null before its first pulse (tests).
    std::shared_ptr<engine::AnimPlayer> getPulseAnimation() const { return mPulse.action; }
    // "paused", "running", "stopped", or "" before the first state began (tests, logs).
    std::string getStateName() const;

  private:
    void makeText(const std::string& text);
    void update();
    void runningBody();
    void change(const std::shared_ptr<State>& state);

    Context& mOwner;
    std::vector<double> mSegments;
    double mSegmentStart = 0;
    bool mFlipped = false;
    std::shared_ptr<Layer> mLayer;
    std::shared_ptr<Group> mFlipGroup;
    std::shared_ptr<Textbox> mText;
    std::shared_ptr<Fsm> mFsm;
    std::shared_ptr<State> mPaused, mRunning, mStopped;
    ReuseData mPulse; // the one pulse animation of a running period
};

inline const FactoryMethod<Timer> newTimer{"newTimer"};

} // namespace nimbo
