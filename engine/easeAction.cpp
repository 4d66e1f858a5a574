/*
 * Spreads attribute changes over time by adding, at each step, the share of the delta that the
 * ease curve covered since the step before. Both factories start the action they build, and step
 * treats a move and a seek alike. The target is held weakly, so the action does not keep it alive.
 */
#include "engine/easeAction.h"

namespace engine {

EaseAction::EaseAction(std::shared_ptr<Transform> target, std::vector<Channel> channels,
                       double length, Ease mode, std::string kind)
    : mTarget(target), mChannels(std::move(channels)), mLength(length), mMode(mode),
      mKind(std::move(kind)) {}

std::shared_ptr<EaseAction> EaseAction::move(const std::shared_ptr<Transform>& target,
                                             std::vector<Channel> deltas, double length,
                                             Ease mode) {
    auto action = std::make_shared<EaseAction>(target, std::move(deltas), length, mode, "move");
    action->start();
    return action;
}

std::shared_ptr<EaseAction> EaseAction::seek(const std::shared_ptr<Transform>& target,
                                             std::vector<Channel> goals, double length, Ease mode) {
    // A goal of 10 from a current value of 3 becomes a delta of 7.
    if (target)
        for (Channel& c : goals)
            c.delta -= target->attr(c.attr);
    auto action = std::make_shared<EaseAction>(target, std::move(goals), length, mode, "seek");
    action->start();
    return action;
}

bool EaseAction::step(double dt) {
    auto target = mTarget.lock();
    if (!target) return true;
    // With zero length the share is 0 before and 1 after, so one step applies the whole delta.
    double before = mLength > 0 ? ease(mMode, mTime / mLength) : 0;
    mTime += dt;
    // A small tolerance: sixty steps of 1/60 s end a one-second change.
    bool ended = mTime + 1e-9 >= mLength;
    double after = ended ? 1 : ease(mMode, mTime / mLength);
    // Adding to the current value, not setting it from a stored start, keeps what other actions
    // changed meanwhile.
    for (const Channel& c : mChannels)
        target->setAttr(c.attr, target->attr(c.attr) + c.delta * (after - before));
    return ended;
}

} // namespace engine
