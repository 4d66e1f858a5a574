#pragma once
// An eased change of a transform's or prop's attributes: each channel moves its
// attribute by a delta over the length, so concurrent changes add up. A seek
// is a move by the difference between the goal and the value at its start.
#include "engine/action.h"
#include "engine/ease.h"
#include "engine/transform.h"

#include <memory>
#include <vector>

namespace engine {

class EaseAction : public Action {
  public:
    struct Channel {
        Attr attr;
        double delta;
    };
    // `kind` names the action for logs ("move", "seek", "color" ...).
    EaseAction(std::shared_ptr<Transform> target, std::vector<Channel> channels, double length,
               Ease mode, std::string kind);

    // Makes and starts a move by deltas.
    static std::shared_ptr<EaseAction> move(const std::shared_ptr<Transform>& target,
                                            std::vector<Channel> deltas, double length,
                                            Ease mode = kDefaultEase);
    // Makes and starts a change to goal values (channel deltas hold the goals).
    static std::shared_ptr<EaseAction> seek(const std::shared_ptr<Transform>& target,
                                            std::vector<Channel> goals, double length,
                                            Ease mode = kDefaultEase);

    std::string className() const override { return mKind; }
    double length() const { return mLength; }

  protected:
    bool step(double dt) override;
    void onStart() override { mTime = 0; }

  private:
    std::weak_ptr<Transform> mTarget;
    std::vector<Channel> mChannels;
    double mLength;
    Ease mMode;
    std::string mKind;
    double mTime = 0;
};

} // namespace engine
