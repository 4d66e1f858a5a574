#pragma once
// Touch routing through navMgr's screen: the router of the run, the screen as
// navMgr keeps it, and the wiring of the router to touchMgr and navMgr.
#include "common/objects/touchRouting.h"

#include <functional>
#include <memory>
#include <vector>

namespace nimbo {

// The screen as navMgr keeps it: the stacks, the current nav state and the
// registry. The props of layers and the hit tests are read from the objects.
struct TouchWalk {
    std::vector<ObjectPtr> foreground; // top of the stack first
    ObjectPtr current;                 // the current nav state, or null
    std::vector<ObjectPtr> background; // top of the stack first
    // Every object registered with the nav state, in order of registration.
    std::function<std::vector<ObjectPtr>(const BaseObject& navState)> registeredWith;
};

// Routes one event through navMgr's screen with the given router.
void route(TouchRouter& router, const engine::TouchEvent& event, const TouchWalk& walk);

// The router of the run, which navMgr's screen is routed through.
TouchRouter& touchRouter();

class NavMgr;

// Subscribes the router of the run, routing through navMgr's screen, to
// touchMgr's EVENT_TOUCH (and, on Android builds, the current screen's
// back-button operation to androidMgr); once however often it is called.
// navMgr's init calls it at start-up.
void attachTouchRouting(NavMgr& nav);

} // namespace nimbo
