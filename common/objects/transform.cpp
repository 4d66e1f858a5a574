/*
 * Starts eased changes of a node's attributes in two ways. The plain moves and seeks build a new
 * engine action on each call and hand it to the context through record. The Reuse variants go
 * through reuseCurves, which drives a player and one two-key curve per attribute that the caller
 * can pass back in. In both, a move adds to the current value and a seek goes to the given one.
 */
#include "common/objects/transform.h"

#include "common/libs/log.h"
#include "common/libs/util.h"

namespace nimbo {

using engine::Attr;

Transform::Transform(std::shared_ptr<engine::Transform> node) : mNode(std::move(node)) {}

// The context is kept as a bare pointer, so it must outlive the object's use of it.
void decorateTransform(Context& context, Transform& object) {
    object.mActionContext = &context;
    // Wraps the destroy chain: super runs the steps added before, and leaving it out would cut
    // them off.
    object.destroy.overrideMethod([](BaseObject&, const Op<void()>::Super& super) {
        log::resv("destroy transform decoration");
        super();
    });
}

// Without decorateTransform there is no context, and the action is returned without being
// recorded.
ActionPtr Transform::record(ActionPtr action) {
    if (mActionContext) mActionContext->addAction(action);
    return action;
}

ActionPtr Transform::move(double dx, double dy, double dRot, double dsx, double dsy, double length,
                          Ease mode) {
    // All five attributes ride on one action, so a single wait covers them. Values are deltas:
    // dRot 90 on a node at 30 degrees ends at 120, where seek with rot 90 ends at 90.
    return record(engine::EaseAction::move(mNode,
                                           {{Attr::LocX, dx},
                                            {Attr::LocY, dy},
                                            {Attr::Rot, dRot},
                                            {Attr::SclX, dsx},
                                            {Attr::SclY, dsy}},
                                           length, mode));
}

ActionPtr Transform::moveLoc(double dx, double dy, double length, Ease mode) {
    return record(
        engine::EaseAction::move(mNode, {{Attr::LocX, dx}, {Attr::LocY, dy}}, length, mode));
}

ActionPtr Transform::movePiv(double dx, double dy, double length, Ease mode) {
    return record(
        engine::EaseAction::move(mNode, {{Attr::PivX, dx}, {Attr::PivY, dy}}, length, mode));
}

ActionPtr Transform::moveRot(double dRot, double length, Ease mode) {
    return record(engine::EaseAction::move(mNode, {{Attr::Rot, dRot}}, length, mode));
}

ActionPtr Transform::moveScl(double dsx, double dsy, double length, Ease mode) {
    return record(
        engine::EaseAction::move(mNode, {{Attr::SclX, dsx}, {Attr::SclY, dsy}}, length, mode));
}

ActionPtr Transform::seek(double x, double y, double rot, double sx, double sy, double length,
                          Ease mode) {
    return record(engine::EaseAction::seek(
        mNode,
        {{Attr::LocX, x}, {Attr::LocY, y}, {Attr::Rot, rot}, {Attr::SclX, sx}, {Attr::SclY, sy}},
        length, mode));
}

ActionPtr Transform::seekLoc(double x, double y, double length, Ease mode) {
    return record(
        engine::EaseAction::seek(mNode, {{Attr::LocX, x}, {Attr::LocY, y}}, length, mode));
}

ActionPtr Transform::seekPiv(double x, double y, double length, Ease mode) {
    return record(
        engine::EaseAction::seek(mNode, {{Attr::PivX, x}, {Attr::PivY, y}}, length, mode));
}

ActionPtr Transform::seekRot(double rot, double length, Ease mode) {
    return record(engine::EaseAction::seek(mNode, {{Attr::Rot, rot}}, length, mode));
}

ActionPtr Transform::seekScl(double sx, double sy, double length, Ease mode) {
    return record(
        engine::EaseAction::seek(mNode, {{Attr::SclX, sx}, {Attr::SclY, sy}}, length, mode));
}

// Pairs attrs[i] with values[i] and with curve i, so values needs at least as many entries as
// attrs. With reuse, the returned data shares the caller's player and curves instead of copying
// them.
ReuseData Transform::reuseCurves(const char* caller, const std::vector<Attr>& attrs,
                                 const std::vector<double>& values, bool relative, double length,
                                 Ease mode, const ReuseData* reuse) {
    const std::size_t n = attrs.size();
    ReuseData data;
    if (reuse) {
        // Checked before anything is changed: the player must exist and the first n curves must be
        // non-null, two for a location and five for moveReuse. Extra curves are accepted and are
        // not re-keyed.
        bool complete = reuse->action && reuse->curves.size() >= n;
        for (std::size_t i = 0; complete && i < n; ++i)
            complete = reuse->curves[i] != nullptr;
        if (!complete) util::raiseMissingParameter(caller);
        data = *reuse;
    } else {
        Context* context = mActionContext;
        // The tag argument carries only a type, so one lambda can make both the player and the
        // curves.
        auto make = [context](auto tag, const char* label) {
            using T = typename decltype(tag)::type;
            return context ? context->newRaw<T>(label) : std::make_shared<T>();
        };
        data.action = make(std::type_identity<engine::AnimPlayer>{}, "animation player");
        for (std::size_t i = 0; i < n; ++i)
            data.curves.push_back(make(std::type_identity<engine::AnimCurve>{}, "animation curve"));
    }
    // A reused player may still be running, so it is stopped before its curves are re-keyed and
    // before the start values are read.
    data.action->stop();
    data.action->reserveLinks(int(n));
    for (std::size_t i = 0; i < n; ++i) {
        // Read from the node as it stands, so a change interrupted halfway continues from there.
        // With x at 10 and a value of 5, a move ends at 15 and a seek at 5.
        double start = mNode->attr(attrs[i]);
        double end = relative ? start + values[i] : values[i];
        engine::AnimCurve& curve = *data.curves[i];
        curve.reserveKeys(2);
        // Key and link numbers count from 1: key 1 sits at time 0, key 2 at length, and attribute
        // i drives link i + 1.
        curve.setKey(1, 0, start, mode);
        curve.setKey(2, length, end, mode);
        data.action->setLink(int(i) + 1, data.curves[i], mNode, attrs[i]);
    }
    data.action->start();
    return data;
}

namespace {
// The order in these lists must match the order of the values each wrapper passes, as the two are
// paired by index: swapping SclX and SclY in kScl would scale the wrong axes.
const std::vector<Attr> kAll{Attr::LocX, Attr::LocY, Attr::Rot, Attr::SclX, Attr::SclY};
const std::vector<Attr> kLoc{Attr::LocX, Attr::LocY};
const std::vector<Attr> kPiv{Attr::PivX, Attr::PivY};
const std::vector<Attr> kRot{Attr::Rot};
const std::vector<Attr> kScl{Attr::SclX, Attr::SclY};
} // namespace

ReuseData Transform::moveReuse(double dx, double dy, double dRot, double dsx, double dsy,
                               double length, Ease mode, const ReuseData* reuse) {
    return reuseCurves("moveReuse", kAll, {dx, dy, dRot, dsx, dsy}, true, length, mode, reuse);
}
ReuseData Transform::moveLocReuse(double dx, double dy, double length, Ease mode,
                                  const ReuseData* reuse) {
    return reuseCurves("moveLocReuse", kLoc, {dx, dy}, true, length, mode, reuse);
}
ReuseData Transform::movePivReuse(double dx, double dy, double length, Ease mode,
                                  const ReuseData* reuse) {
    return reuseCurves("movePivReuse", kPiv, {dx, dy}, true, length, mode, reuse);
}
ReuseData Transform::moveRotReuse(double dRot, double length, Ease mode, const ReuseData* reuse) {
    return reuseCurves("moveRotReuse", kRot, {dRot}, true, length, mode, reuse);
}
ReuseData Transform::moveSclReuse(double dsx, double dsy, double length, Ease mode,
                                  const ReuseData* reuse) {
    return reuseCurves("moveSclReuse", kScl, {dsx, dsy}, true, length, mode, reuse);
}
// From here on false is passed, making the values goals rather than deltas; the attribute lists
// are the same as for the moves.
ReuseData Transform::seekReuse(double x, double y, double rot, double sx, double sy, double length,
                               Ease mode, const ReuseData* reuse) {
    return reuseCurves("seekReuse", kAll, {x, y, rot, sx, sy}, false, length, mode, reuse);
}
ReuseData Transform::seekLocReuse(double x, double y, double length, Ease mode,
                                  const ReuseData* reuse) {
    return reuseCurves("seekLocReuse", kLoc, {x, y}, false, length, mode, reuse);
}
ReuseData Transform::seekPivReuse(double x, double y, double length, Ease mode,
                                  const ReuseData* reuse) {
    return reuseCurves("seekPivReuse", kPiv, {x, y}, false, length, mode, reuse);
}
ReuseData Transform::seekRotReuse(double rot, double length, Ease mode, const ReuseData* reuse) {
    return reuseCurves("seekRotReuse", kRot, {rot}, false, length, mode, reuse);
}
ReuseData Transform::seekSclReuse(double sx, double sy, double length, Ease mode,
                                  const ReuseData* reuse) {
    return reuseCurves("seekSclReuse", kScl, {sx, sy}, false, length, mode, reuse);
}

NIMBO_MODULE("common.objects.transform") {}

} // namespace nimbo
