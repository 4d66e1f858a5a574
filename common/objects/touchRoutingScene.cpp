/*
 * Answers the router's questions about the screen from the navigation manager and the layers, and
 * connects the router to the touch and back-button events. A scene object is built for each event
 * and holds only a reference, while the one static router carries the captures from event to
 * event.
 */
#include "common/objects/touchRoutingScene.h"

#include "common/libs/util.h"
#include "common/objects/androidMgr.h"
#include "common/objects/layer.h"
#include "common/objects/navMgr.h"
#include "common/objects/prop.h"
#include "common/objects/touchMgr.h"
#include "common/platform/environment.h"

#include <array>
#include <typeinfo>

namespace nimbo {

std::vector<ObjectPtr> NavTouchScene::roots() {
    return mNav.screenObjects();
}

namespace {

// Props, nearly every object a touch is offered to, are told apart by their
// exact type first, which is cheaper than the cast.
Prop* asProp(BaseObject& object) {
    if (typeid(object) == typeid(Prop)) return static_cast<Prop*>(&object);
    return dynamic_cast<Prop*>(&object);
}

} // namespace

std::vector<ObjectPtr> NavTouchScene::layerProps(BaseObject& object) {
    std::vector<ObjectPtr> props;
    if (typeid(object) == typeid(Prop)) return props; // a prop has no layers
    const std::vector<std::shared_ptr<Layer>> layers = layersOf(object);
    if (layers.empty()) return props;
    const std::array<double, 4> screen = util::getScreenRect();
    // Last layer first, so the props drawn on top are offered the touch before those below.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        const std::shared_ptr<Layer>& layer = *it;
        if (!layer) continue;
        engine::Vec2 camera;
        if (auto cam = layer->getCamera()) camera = cam->getLoc();
        // Shifts the screen rectangle by the camera's location: edges -240, -160, 240, 160 with
        // the camera at (100, 0) become -140, -160, 340, 160.
        engine::Rect rect{screen[0] + camera.x, screen[1] + camera.y, screen[2] + camera.x,
                          screen[3] + camera.y};
        for (const std::shared_ptr<Prop>& prop : layer->propsInRect(rect))
            props.push_back(prop);
    }
    return props;
}

std::vector<ObjectPtr> NavTouchScene::registeredWith(BaseObject& navState) {
    return mNav.registeredWith(navState);
}

// Answers true when it cannot test, so a prop on no layer takes touches anywhere. Otherwise the
// window point is converted to world units first, and missing hit padding counts as 0.
bool NavTouchScene::hit(BaseObject& object, double x, double y) {
    Prop* prop = asProp(object);
    if (!prop) return true; // no inside test
    std::shared_ptr<Layer> layer = prop->getLayer();
    if (!layer) return true; // no hit test without a layer
    engine::Vec2 world = layer->wndToWorld(x, y);
    return prop->inside(world.x, world.y, prop->getHitPadding().value_or(0));
}

void attachTouchRouting(NavMgr& nav) {
    // One subscription however often init runs.
    static TouchMgr::Listener sTouch;
    // The static handle takes off the previous subscription first, so the last manager passed is
    // the one routed to. It is captured by reference and must outlive the subscription.
    touchMgr.removeListener(sTouch);
    sTouch = touchMgr.addListener(TouchMgr::EVENT_TOUCH, [&nav](const engine::TouchEvent& event) {
        route(touchRouter(), event, nav);
    });
    static EventPublisher<bool>::Listener sBack;
    if (ANDROID && androidMgr) {
        androidMgr->removeListener(sBack);
        sBack = androidMgr->addListener(AndroidMgr::EVENT_BACK_BUTTON_PRESSED,
                                        [&nav](bool) { nav.backButtonPressed(); });
    }
}

void route(TouchRouter& router, const engine::TouchEvent& event, const NavMgr& nav) {
    NavTouchScene scene(nav);
    router.route(event, scene);
}

TouchRouter& touchRouter() {
    static TouchRouter router;
    return router;
}

} // namespace nimbo
