#pragma once
// An animation player: an action that plays linked curves over their span and
// writes each curve's value to an attribute of its target every frame.
#include "engine/action.h"
#include "engine/animCurve.h"
#include "engine/transform.h"

#include <memory>
#include <vector>

namespace engine {

class AnimPlayer : public Action {
  public:
    enum class Mode {
        Normal,   // once forward; stops at the end of the span
        Reverse,  // once backward; stops at the start of the span
        Loop,     // forward, over and over
        PingPong, // forward and back, over and over
    };

    // Makes room for n links, dropping the old ones.
    void reserveLinks(int n) { mLinks.assign(std::size_t(n), Link{}); }
    // Link i (from 1): the curve drives the attribute of the target.
    void setLink(int i, std::shared_ptr<AnimCurve> curve, const std::shared_ptr<Transform>& target,
                 Attr attr);
    // Drops every link (the targets keep their last values).
    void clearLinks() { mLinks.clear(); }
    int linkCount() const { return int(mLinks.size()); }

    // Sets the play mode (default Normal).
    void setMode(Mode mode) { mMode = mode; }
    // Sets the speed factor (default 1).
    void setSpeed(double speed) { mSpeed = speed; }
    // Plays only from start to end seconds of the curves (default: from 0 to
    // the longest linked curve's end).
    void setSpan(double start, double end);
    void clearSpan() { mHasSpan = false; }
    // Curve time now.
    double time() const { return mTime; }

    std::string className() const override { return "animation"; }

  protected:
    bool step(double dt) override;
    void onStart() override;

  private:
    struct Link {
        std::shared_ptr<AnimCurve> curve;
        std::weak_ptr<Transform> target;
        Attr attr = Attr::LocX;
    };
    double spanStart() const { return mHasSpan ? mSpanStart : 0; }
    double spanEnd() const;
    void apply() const;
    std::vector<Link> mLinks;
    Mode mMode = Mode::Normal;
    double mSpeed = 1;
    bool mHasSpan = false;
    double mSpanStart = 0, mSpanEnd = 0;
    double mTime = 0;
    double mDirection = 1;
};

} // namespace engine
