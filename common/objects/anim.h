#pragma once
// An Anim turns a frame range of an exported animation into a timed curve of
// sprite numbers, which a Prop plays with playAnim or pushAnim.
#include "common/objects/context.h"
#include "common/objects/spriteDeck.h"
#include "engine/action.h"
#include "engine/animCurve.h"
#include "engine/animPlayer.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace nimbo {

class Prop;

class Anim : public BaseObject {
  public:
    Anim();

    const std::shared_ptr<engine::AnimCurve>& getCurve() const { return mCurve; }
    // The deck of the whole file (every sprite, not only the range's).
    const std::shared_ptr<SpriteDeck>& getDeck() const { return mDeck; }
    double getSpanStart() const { return mSpanStart; }
    double getSpanEnd() const { return mSpanEnd; }
    bool isLoaded() const { return mLoaded; }
    // One flag for every prop playing this anim.
    bool isPlaying() const { return mPlaying; }

    // Loads frames startFrame..endFrame (from 1; default the first and the
    // last) of an animation file: keys at the frames' timeline times from 0,
    // span 0 to the last frame's time, a new deck on the file's atlas. Raises
    // `file not found`, "it looks like you imported a non anim file." or the
    // frame-range messages; a failed load keeps the earlier data.
    void load(const std::string& filename, std::optional<int> startFrame = std::nullopt,
              std::optional<int> endFrame = std::nullopt);
    // Called when a prop starts or stops playing it: set and clear the flag.
    Op<void()> onStart{this, [](BaseObject& self) { static_cast<Anim&>(self).mPlaying = true; }};
    Op<void()> onStop{this, [](BaseObject& self) { static_cast<Anim&>(self).mPlaying = false; }};

  private:
    std::shared_ptr<engine::AnimCurve> mCurve;
    std::shared_ptr<SpriteDeck> mDeck;
    double mSpanStart = 0, mSpanEnd = 0;
    bool mLoaded = false;
    bool mPlaying = false;
};

inline const FactoryMethod<Anim> newAnim{"newAnim"};

// How a play runs: false plays the range once forward, true loops it, or an
// engine play mode (normal, reverse, loop, ping-pong).
using AnimLooping = std::variant<bool, engine::AnimPlayer::Mode>;

// Plays the anim on the prop, its deck shown and its curve driving the
// prop's sprite index, at `speed` times the file's rate. Returns the prop's
// player as the action (done when this play stops), or nothing with a
// warning when the anim is not loaded. Raises the missing-parameter error
// without an anim.
std::shared_ptr<engine::Action> playAnim(Prop& prop, const std::shared_ptr<Anim>& anim,
                                         AnimLooping looping = false, double speed = 1);
// As playAnim; when this play stops, the prop's deck and sprite index from
// before the call come back.
std::shared_ptr<engine::Action> pushAnim(Prop& prop, const std::shared_ptr<Anim>& anim,
                                         AnimLooping looping = false, double speed = 1);
// Stops the prop's animation (the prop keeps the sprite it shows, unless a
// push brings back the one saved).
void stopAnim(Prop& prop);

} // namespace nimbo
