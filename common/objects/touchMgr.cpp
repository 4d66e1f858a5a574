/*
 * Passes each touch, whether from the sensor or injected by a caller, down one path: two gates,
 * the device scale, then publication as EVENT_TOUCH. The sensor reaches this path only after init
 * has installed the callback, while injected touches need no init.
 */
#include "common/objects/touchMgr.h"

#include "common/libs/safe.h"
#include "common/objects/layer.h"
#include "engine/input.h"

namespace nimbo {

TouchMgr::TouchMgr() : EventPublisher(this) {
    getClassName.override([](const auto&) { return std::string("touch manager"); });
}

TouchMgr& touchMgrInstance() {
    // Lives for the whole run; never destroyed at exit, when logging is gone.
    static TouchMgr* instance = new TouchMgr;
    return *instance;
}

void TouchMgr::init() {
    engine::Input::instance().touchSensor().setCallback(
        [this](const engine::TouchEvent& e) { simulateEvent(e); });
}

void TouchMgr::simulateEvent(engine::TouchPhase phase, int index, double x, double y,
                             int tapCount) {
    simulateEvent(engine::TouchEvent{phase, index, x, y, tapCount});
}

void TouchMgr::simulateEvent(engine::TouchEvent event) {
    if (!mEnabled) return;
    if (!mMultiEnabled && event.index > 0) return;
    const double scale = touchScale(); // undone by a layer's wndToWorld
    event.x *= scale;
    event.y *= scale;
    publish(EVENT_TOUCH, event);
}

// Listeners stay subscribed: this drops only the sensor callback and reopens both gates, so
// injected touches are still published afterwards.
void TouchMgr::reset() {
    mEnabled = true;
    mMultiEnabled = true;
    engine::Input::instance().touchSensor().setCallback(nullptr);
}

NIMBO_MODULE("common.objects.touchMgr") {
    safe::require("common.objects.eventPublisher");
    touchMgrInstance();
}

} // namespace nimbo
