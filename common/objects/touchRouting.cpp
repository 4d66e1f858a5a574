/*
 * Delivers touches by walking objects depth first and remembering, per finger index, who took each
 * one. A touch-down starts at the scene's roots and fills the holder table; later moves and the
 * release start from that table instead. Each step passes through visit, which asks mayVisit for
 * permission, lets offer call the object, then descends to the object's children. Holders are
 * weak, so the table keeps no object alive.
 */
#include "common/objects/touchRouting.h"

#include "common/objects/prop.h"

#include <algorithm>
#include <typeinfo>

namespace nimbo {

namespace {

using engine::TouchPhase;

// Locks before comparing, so a holder that has died never matches a newer object that happens to
// sit at the same address.
bool alive(const std::weak_ptr<BaseObject>& holder, const BaseObject& object) {
    ObjectPtr held = holder.lock();
    return held && held.get() == &object;
}

Op<int(double, double, int)>& handlerOf(BaseObject& object, TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Down:
        return object.handleTouchDown;
    case TouchPhase::Move:
        return object.handleTouchMove;
    case TouchPhase::Up:
        break;
    }
    return object.handleTouchUp;
}

Op<void(double, double, int)>& hookOf(BaseObject& object, TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Down:
        return object.onTouchDown;
    case TouchPhase::Move:
        return object.onTouchMove;
    case TouchPhase::Up:
        break;
    }
    return object.onTouchUp;
}

// Props, nearly every object a touch is offered to, are told apart by their
// exact type first, which is cheaper than the cast.
bool isScreen(const BaseObject& object) {
    if (typeid(object) == typeid(Prop)) return false;
    return dynamic_cast<const NavScreen*>(&object) != nullptr;
}

bool hasAnyHook(const BaseObject& object) {
    return bool(object.onTouchDown) || bool(object.onTouchMove) || bool(object.onTouchUp);
}

} // namespace

void TouchRouter::route(const engine::TouchEvent& event, TouchScene& scene) {
    // The visited marks last one event, also when a handler's error ends it.
    mVisited.clear();
    struct ClearMarks {
        std::unordered_set<const BaseObject*>& marks;
        ~ClearMarks() { marks.clear(); }
    } clearMarks{mVisited};

    if (event.phase == TouchPhase::Down) {
        // A new touch-down starts with no holders, even if an earlier touch of this index never
        // got its release.
        mHolders.erase(event.index);
        for (const ObjectPtr& root : scene.roots())
            visit(root, event, scene);
        return;
    }
    auto it = mHolders.find(event.index);
    if (it == mHolders.end()) return;
    // The holders as they were when the event came; the visits may change them.
    std::vector<ObjectPtr> receivers;
    if (ObjectPtr c = it->second.capturer.lock()) receivers.push_back(c);
    for (const auto& s : it->second.sharers)
        if (ObjectPtr p = s.lock()) receivers.push_back(p);
    // The strong copies keep receivers alive through the loop, yet one forgotten by an earlier
    // receiver is skipped, because mayVisit looks at the live table again.
    for (const ObjectPtr& receiver : receivers)
        visit(receiver, event, scene);
    if (event.phase == TouchPhase::Up) mHolders.erase(event.index);
}

bool TouchRouter::mayVisit(const BaseObject& object, const engine::TouchEvent& event) const {
    if (event.phase != TouchPhase::Down) return holds(object, event.index);
    auto it = mHolders.find(event.index);
    if (it != mHolders.end() && it->second.capturer.lock()) return false; // captured: search ends
    // With finger 0 already held by an object without multi-touch, a touch-down of finger 1 is
    // refused, and visit then skips the object's children too.
    return object.getMultiTouchEnabled() || !holdsAny(object);
}

void TouchRouter::visit(const ObjectPtr& object, const engine::TouchEvent& event,
                        TouchScene& scene) {
    if (!object || object->destroyed() || mVisited.count(object.get())) return;
    if (!mayVisit(*object, event)) return;
    offer(object, event, scene);
    // An object can be reached twice, say as a layer's prop and as a registered object; the mark
    // limits it to one offer per event.
    mVisited.insert(object.get());
    for (const ObjectPtr& prop : scene.layerProps(*object))
        visit(prop, event, scene);
    if (isScreen(*object))
        for (const ObjectPtr& registered : scene.registeredWith(*object))
            visit(registered, event, scene);
}

void TouchRouter::offer(const ObjectPtr& object, const engine::TouchEvent& event,
                        TouchScene& scene) {
    BaseObject& o = *object;
    const bool down = event.phase == TouchPhase::Down;
    Op<int(double, double, int)>& handler = handlerOf(o, event.phase);
    if (handler) {
        // The handler decides for itself: touch flag, hit test and hooks are its own.
        int result = handler(event.x, event.y, event.index);
        if (!down) return;
        // Other results leave no entry, so the object gets no moves or release of this touch.
        if (result == TOUCH_CAPTURE)
            mHolders[event.index].capturer = object;
        else if (result == TOUCH_SHARE)
            mHolders[event.index].sharers.push_back(object);
        return;
    }
    // One hook of the three is enough to take the touch: an object with just onTouchUp captures or
    // shares on touch-down and gets its hook at release.
    if (!o.getTouchEnabled() || !hasAnyHook(o)) return;
    // Tested on touch-down alone, so a holder keeps its touch when the finger slides off.
    if (down && !scene.hit(o, event.x, event.y)) return;
    // Recorded before the hook runs, so a hook that calls forget has the last word.
    if (down) {
        Holders& holders = mHolders[event.index];
        if (o.getShareTouch())
            holders.sharers.push_back(object);
        else
            holders.capturer = object;
    }
    Op<void(double, double, int)>& hook = hookOf(o, event.phase);
    if (hook) hook(event.x, event.y, event.index);
}

bool TouchRouter::holds(const BaseObject& object, int index) const {
    auto it = mHolders.find(index);
    if (it == mHolders.end()) return false;
    if (alive(it->second.capturer, object)) return true;
    return std::any_of(it->second.sharers.begin(), it->second.sharers.end(),
                       [&](const std::weak_ptr<BaseObject>& s) { return alive(s, object); });
}

bool TouchRouter::holdsAny(const BaseObject& object) const {
    return std::any_of(mHolders.begin(), mHolders.end(),
                       [&](const auto& entry) { return holds(object, entry.first); });
}

// Entries stay in the map with the object taken out, so the other holders keep the touch; if the
// capturer is forgotten during a touch-down, the search can go on.
void TouchRouter::forget(const BaseObject& object) {
    for (auto& [index, holders] : mHolders) {
        if (alive(holders.capturer, object)) holders.capturer.reset();
        std::erase_if(holders.sharers,
                      [&](const std::weak_ptr<BaseObject>& s) { return alive(s, object); });
    }
}

ObjectPtr TouchRouter::capturer(int index) const {
    auto it = mHolders.find(index);
    return it == mHolders.end() ? nullptr : it->second.capturer.lock();
}

std::vector<ObjectPtr> TouchRouter::sharers(int index) const {
    std::vector<ObjectPtr> out;
    auto it = mHolders.find(index);
    if (it == mHolders.end()) return out;
    for (const auto& s : it->second.sharers)
        if (ObjectPtr p = s.lock()) out.push_back(p);
    return out;
}

void TouchRouter::reset() {
    mHolders.clear();
    mVisited.clear();
}

} // namespace nimbo
