#include "common/objects/touchRoutingScene.h"

#include "common/libs/util.h"
#include "common/objects/androidMgr.h"
#include "common/objects/layer.h"
#include "common/objects/navMgr.h"
#include "common/objects/prop.h"
#include "common/objects/touchMgr.h"
#include "common/platform/environment.h"

#include <array>

namespace nimbo {

namespace {

// The screen of navMgr, its layers and props read through the scene graph.
class WalkScene : public TouchScene {
  public:
    explicit WalkScene(const TouchWalk& walk) : mWalk(walk) {}

    std::vector<ObjectPtr> roots() override {
        std::vector<ObjectPtr> roots = mWalk.foreground;
        roots.push_back(mWalk.current);
        roots.insert(roots.end(), mWalk.background.begin(), mWalk.background.end());
        return roots;
    }

    std::vector<ObjectPtr> layerProps(BaseObject& object) override {
        std::vector<ObjectPtr> props;
        const std::vector<std::shared_ptr<Layer>> layers = layersOf(object);
        if (layers.empty()) return props;
        const std::array<double, 4> screen = util::getScreenRect();
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            const std::shared_ptr<Layer>& layer = *it;
            if (!layer) continue;
            engine::Vec2 camera;
            if (auto cam = layer->getCamera()) camera = cam->getLoc();
            engine::Rect rect{screen[0] + camera.x, screen[1] + camera.y, screen[2] + camera.x,
                              screen[3] + camera.y};
            for (const std::shared_ptr<Prop>& prop : layer->propsInRect(rect))
                props.push_back(prop);
        }
        return props;
    }

    std::vector<ObjectPtr> registeredWith(BaseObject& navState) override {
        return mWalk.registeredWith ? mWalk.registeredWith(navState) : std::vector<ObjectPtr>{};
    }

    bool hit(BaseObject& object, double x, double y) override {
        auto* prop = dynamic_cast<Prop*>(&object);
        if (!prop) return true; // no inside test
        std::shared_ptr<Layer> layer = prop->getLayer();
        if (!layer) return true; // no hit test without a layer
        engine::Vec2 world = layer->wndToWorld(x, y);
        return prop->inside(world.x, world.y, prop->getHitPadding().value_or(0));
    }

  private:
    const TouchWalk& mWalk;
};

TouchWalk walkOf(const NavMgr& nav) {
    TouchWalk walk;
    walk.foreground = nav.foregroundObjects();
    walk.current = nav.current();
    walk.background = nav.backgroundObjects();
    walk.registeredWith = [&nav](const BaseObject& screen) { return nav.registeredWith(screen); };
    return walk;
}

} // namespace

void attachTouchRouting(NavMgr& nav) {
    // One subscription however often init runs.
    static TouchMgr::Listener sTouch;
    touchMgr.removeListener(sTouch);
    sTouch = touchMgr.addListener(TouchMgr::EVENT_TOUCH, [&nav](const engine::TouchEvent& event) {
        route(touchRouter(), event, walkOf(nav));
    });
    static EventPublisher<bool>::Listener sBack;
    if (ANDROID && androidMgr) {
        androidMgr->removeListener(sBack);
        sBack = androidMgr->addListener(AndroidMgr::EVENT_BACK_BUTTON_PRESSED,
                                        [&nav](bool) { nav.backButtonPressed(); });
    }
}

void route(TouchRouter& router, const engine::TouchEvent& event, const TouchWalk& walk) {
    WalkScene scene(walk);
    router.route(event, scene);
}

TouchRouter& touchRouter() {
    static TouchRouter router;
    return router;
}

} // namespace nimbo
