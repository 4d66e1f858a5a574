#pragma once
// An animation player: drives targets from curves over a span of time, in a
// play mode, at a speed, stepped with the frame loop (Actions stage), and
// publishes a stop event when a play ends.
#include "engine/curve.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

enum class PlayMode {
    Normal,   // span start to end, then stops
    Reverse,  // span end to start, then stops
    Loop,     // start to end, again and again
    PingPong, // start to end and back, again and again
};

class AnimPlayer : public std::enable_shared_from_this<AnimPlayer> {
  public:
    using Target = std::function<void(double value)>;

    static std::shared_ptr<AnimPlayer> create();

    // A link applies the curve's value at the play time to the target.
    void addLink(std::shared_ptr<const AnimCurve> curve, Target target);
    // Drops every link; the targets keep their last values.
    void clearLinks() { mLinks.clear(); }
    int linkCount() const { return int(mLinks.size()); }

    void setMode(PlayMode mode) { mMode = mode; }
    PlayMode mode() const { return mMode; }
    // Multiplies the playing rate (default 1).
    void setSpeed(double speed) { mSpeed = speed; }
    double speed() const { return mSpeed; }
    // The stretch of curve time played, in seconds.
    void setSpan(double start, double end);
    double spanStart() const { return mSpanStart; }
    double spanEnd() const { return mSpanEnd; }

    // Called once each time a play ends, by itself or by stop(). The listener
    // may start the player again.
    void setStopListener(std::function<void()> listener) { mOnStop = std::move(listener); }

    // Starts a play from the span's start (its end in reverse) and applies the
    // links at once. A running play starts over.
    void start();
    // Ends the play where it is; publishes the stop event if it was running.
    void stop();
    bool isBusy() const { return mBusy; }
    // The curve time now.
    double time() const { return mTime; }

    // Advances the play by dt seconds of frame time.
    void step(double dt);
    // Steps every running player (the frame loop's Actions stage). A play
    // started during a frame first advances in the next frame, so its first
    // key shows for a whole frame.
    static void stepAll(double dt);

  private:
    AnimPlayer() = default;
    void apply();

    struct Link {
        std::shared_ptr<const AnimCurve> curve;
        Target target;
    };
    std::vector<Link> mLinks;
    PlayMode mMode = PlayMode::Normal;
    double mSpeed = 1;
    double mSpanStart = 0, mSpanEnd = 0;
    double mTime = 0;
    bool mForward = true; // ping-pong direction
    bool mBusy = false;
    long long mStartFrame = -1;
    std::function<void()> mOnStop;
};

} // namespace engine
