#pragma once
// Touch routing: offers each touch to the objects of the screen in drawing
// order from the top. A touch-down goes to the foreground objects (newest
// first), the current screen, then the background objects (newest first);
// each object is followed by the props of its layers (topmost layer first,
// highest priority first) and a screen by the objects its script made. The
// first object that takes it captures the touch and ends the search; one that
// shares it takes it and lets the search go on. Moves and the release go only
// to the capturer and the sharers of that touch.
#include "common/objects/baseObject.h"
#include "engine/inputTouch.h"

#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

namespace nimbo {

// Results of an object's touch-down handler.
inline constexpr int TOUCH_CAPTURE = 1; // the object captures the touch; the search ends
inline constexpr int TOUCH_SHARE = 2;   // the object shares the touch; the search goes on

using ObjectPtr = std::shared_ptr<BaseObject>;

// The type of a screen to the router: after a screen come the objects its
// script made (NavState is one).
class NavScreen {
  public:
    virtual ~NavScreen() = default;
};

// How the router sees the screen as it is at the moment of a touch.
class TouchScene {
  public:
    virtual ~TouchScene() = default;
    // The objects a touch-down is offered to, in order: the foreground stack
    // from its top, the current nav state, the background stack from its top.
    virtual std::vector<ObjectPtr> roots() = 0;
    // The props of the object's layers: its layers from the last to the
    // first; of each layer with a partition the props in the screen rectangle
    // (moved by the layer's camera), highest priority first.
    virtual std::vector<ObjectPtr> layerProps(BaseObject& object) = 0;
    // The objects registered with a nav state, in order of registration.
    virtual std::vector<ObjectPtr> registeredWith(BaseObject& navState) = 0;
    // The touch-down hit test: false only when the object has an inside test
    // and a layer, and the point (window pixels, converted through the layer)
    // lies outside it grown by its hit padding.
    virtual bool hit(BaseObject& object, double x, double y) = 0;
};

class TouchRouter {
  public:
    // Routes one event. An error raised by a handler or hook ends the routing
    // of that event and reaches the caller.
    void route(const engine::TouchEvent& event, TouchScene& scene);

    // Removes the object as the capturer of every touch and from every sharer
    // list, so it gets no further moves or release (unregistering does this).
    void forget(const BaseObject& object);

    // The capturer of a touch index (null when none) and its sharers in the
    // order they took it.
    ObjectPtr capturer(int index) const;
    std::vector<ObjectPtr> sharers(int index) const;

    // Forgets every capture (tests).
    void reset();

  private:
    struct Holders {
        std::weak_ptr<BaseObject> capturer;
        std::vector<std::weak_ptr<BaseObject>> sharers;
    };

    void visit(const ObjectPtr& object, const engine::TouchEvent& event, TouchScene& scene);
    bool mayVisit(const BaseObject& object, const engine::TouchEvent& event) const;
    void offer(const ObjectPtr& object, const engine::TouchEvent& event, TouchScene& scene);
    bool holds(const BaseObject& object, int index) const;
    bool holdsAny(const BaseObject& object) const;

    std::map<int, Holders> mHolders;
    std::unordered_set<const BaseObject*> mVisited;
};

} // namespace nimbo
