#pragma once
// Touch routing through navMgr's screen: the router of the run, the screen as
// navMgr keeps it, and the wiring of the router to touchMgr and navMgr.
#include "common/objects/touchRouting.h"

namespace nimbo {

class NavMgr;

// navMgr's screen as the router sees it, read from the manager when the
// router asks: its stacks and current nav state, its registry, and the props
// of the layers through the scene graph.
class NavTouchScene : public TouchScene {
  public:
    explicit NavTouchScene(const NavMgr& nav) : mNav(nav) {}

    std::vector<ObjectPtr> roots() override;
    std::vector<ObjectPtr> layerProps(BaseObject& object) override;
    std::vector<ObjectPtr> registeredWith(BaseObject& navState) override;
    bool hit(BaseObject& object, double x, double y) override;

  private:
    const NavMgr& mNav;
};

// Routes one event through the manager's screen with the given router.
void route(TouchRouter& router, const engine::TouchEvent& event, const NavMgr& nav);

// The router of the run, which navMgr's screen is routed through.
TouchRouter& touchRouter();

// Subscribes the router of the run, routing through navMgr's screen, to
// touchMgr's EVENT_TOUCH (and, on Android builds, the current screen's
// back-button operation to androidMgr); once however often it is called.
// navMgr's init calls it at start-up.
void attachTouchRouting(NavMgr& nav);

} // namespace nimbo
