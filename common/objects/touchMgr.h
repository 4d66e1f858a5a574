#pragma once
// The touch manager: takes every touch of the platform's touch sensor (and
// every injected one) through the global gates and the device's coordinate
// scaling, and publishes the rest as EVENT_TOUCH; the navigation manager is
// its one listener.
#include "common/objects/baseObject.h"
#include "common/objects/eventPublisher.h"
#include "engine/inputTouch.h"

namespace nimbo {

// Listeners of EVENT_TOUCH get the touch as one event: the phase, the finger
// index, x and y in window pixels (after scaling) and the tap count.
class TouchMgr : public BaseObject, public EventPublisher<const engine::TouchEvent&> {
  public:
    static constexpr int EVENT_TOUCH = 1; // the event it publishes

    TouchMgr();

    // Installs the touch callback on the platform's touch sensor (start-up).
    void init();
    // Switches all touch input on or off (touch-ups included). Default on.
    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool getEnabled() const { return mEnabled; }
    // Switches the touches of fingers above 0 on or off. Default on.
    void setMultiEnabled(bool enabled) { mMultiEnabled = enabled; }
    bool getMultiEnabled() const { return mMultiEnabled; }

    // Feeds an event through the same gates, scaling and publishing as a
    // device touch, routed at once inside the caller (the automatic player).
    // x and y are raw device window pixels; they are passed on doubled on an
    // iPhone without a retina display and halved on a retina iPad.
    void simulateEvent(engine::TouchPhase phase, int index, double x, double y, int tapCount);
    // The same for an event of the touch sensor, carried on as it is but scaled.
    void simulateEvent(engine::TouchEvent event);

    // Back to the state before init (tests).
    void reset();

  private:
    bool mEnabled = true;
    bool mMultiEnabled = true;
};

TouchMgr& touchMgrInstance();
inline TouchMgr& touchMgr = touchMgrInstance();

} // namespace nimbo
