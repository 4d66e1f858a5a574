// Desktop builds: the mouse stands in for the touch sensor. Its three buttons
// all act as finger 0 (engine::MouseTouchSensor).
#include "common/libs/log.h"
#include "common/libs/safe.h"
#include "engine/input.h"
#include "engine/inputMouse.h"

namespace nimbo {

NIMBO_MODULE("common.platform.fakeTouch") {
    log::load("running touch");
    engine::Input::instance().setTouchSensor(std::make_shared<engine::MouseTouchSensor>());
}

} // namespace nimbo
