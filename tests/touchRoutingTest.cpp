// Touch routing: which objects a touch reaches, in which order, through the
// gates of touchMgr. The screen is a stand-in with named objects, their
// layers' props and the objects registered with a nav state.
#include "common/objects/touchRouting.h"
#include "common/objects/touchMgr.h"
#include "tests/testSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace touchRoutingTest {

using engine::TouchPhase;
using nimbo::ObjectPtr;
using nimbo::touchMgr;

// Plays scripted touches through touchMgr into a TouchRouter and compares the log of hook and
// handler calls with the expected order. A World holds a fake Screen, the router and the log; its
// listener hands over the events that touchMgr lets through, and the router asks the Screen for
// roots, props, registered objects and hit tests. The matrix fills a new World for each case
// before its steps run, and the second test covers a destroyed object and a throwing hook. All
// Worlds share touchMgr, so they must live one after the other.
struct Area {
    double x0, y0, x1, y1; // window pixels
};

class Screen : public nimbo::TouchScene {
  public:
    // The order is the visiting order: setups put foreground objects before the screen and
    // background objects after it.
    std::vector<ObjectPtr> rootList;
    std::map<const nimbo::BaseObject*, std::vector<ObjectPtr>> props;      // in visiting order
    std::map<const nimbo::BaseObject*, std::vector<ObjectPtr>> registered; // of nav states
    std::map<const nimbo::BaseObject*, Area> areas; // objects with a layer and an inside test

    std::vector<ObjectPtr> roots() override { return rootList; }
    // Looking up an object without props adds an empty list, so the router gets an empty vector
    // and no setup has to list such objects.
    std::vector<ObjectPtr> layerProps(nimbo::BaseObject& o) override { return props[&o]; }
    std::vector<ObjectPtr> registeredWith(nimbo::BaseObject& o) override { return registered[&o]; }
    bool hit(nimbo::BaseObject& o, double x, double y) override {
        auto it = areas.find(&o);
        // An object without an area is hit everywhere. That is why `loose` takes a touch at 500,
        // 500 while `shown`, placed on kLeft, does not.
        if (it == areas.end()) return true;
        const Area& a = it->second;
        // The edges belong to the area: on kLeft, x = 100 is a hit and x = 101 is not.
        return x >= a.x0 && x <= a.x1 && y >= a.y0 && y <= a.y1;
    }
};

// A world of named objects whose hooks (or handlers) write what they got to a log.
struct World {
    Screen screen;
    nimbo::TouchRouter router;
    std::vector<std::string> log;
    std::map<std::string, ObjectPtr> objects;
    nimbo::TouchMgr::Listener listener;

    World() {
        // The callback keeps `this`, so a World must not be copied or moved, and the listener has
        // to go before the World does.
        listener = touchMgr.addListener(
            nimbo::TouchMgr::EVENT_TOUCH,
            [this](const engine::TouchEvent& event) { router.route(event, screen); });
    }
    ~World() {
        touchMgr.removeListener(listener);
        // The multi-touch case ends with multi-touch off, and a later case needs finger 1 to get
        // through, so the settings must not carry over to the next World.
        touchMgr.reset();
        // The second test destroys `b` itself and leaves it in this map, so destroy is called on
        // it twice.
        for (auto& [name, o] : objects)
            o->destroy();
    }

    void note(const std::string& name, const char* phase, int index) {
        // The result reads like "high down 0". Coordinates are not logged, so the expectations say
        // nothing about them.
        log.push_back(name + " " + phase + " " + std::to_string(index));
    }

    // An object with the three hooks.
    ObjectPtr hooked(const std::string& name, ObjectPtr o = nimbo::newBaseObject()) {
        // Hooks return nothing, so capture or sharing depends on the object's settings, such as
        // setShareTouch. The name is copied because the hook outlives this call.
        o->onTouchDown = [this, name](double, double, int i) { note(name, "down", i); };
        o->onTouchMove = [this, name](double, double, int i) { note(name, "move", i); };
        o->onTouchUp = [this, name](double, double, int i) { note(name, "up", i); };
        // A second object of the same name would replace the first here, and the destructor would
        // then miss it, so names must differ within a World.
        return objects[name] = o;
    }
    // An object whose own handler decides: it returns `result` on a touch-down.
    ObjectPtr handler(const std::string& name, int result) {
        ObjectPtr o = nimbo::newBaseObject();
        // The result steers the search: TOUCH_CAPTURE holds the finger, while 0 neither captures
        // nor shares, and the objects below are asked too.
        o->handleTouchDown = [this, name, result](double, double, int i) {
            note(name, "down", i);
            return result;
        };
        o->handleTouchMove = [this, name](double, double, int i) {
            note(name, "move", i);
            return 0;
        };
        o->handleTouchUp = [this, name](double, double, int i) {
            note(name, "up", i);
            return 0;
        };
        return objects[name] = o;
    }
    ObjectPtr navState(const std::string& name, bool withHooks) {
        struct ScreenObject : nimbo::BaseObject, nimbo::NavScreen {};
        ObjectPtr o = std::make_shared<ScreenObject>();
        // The object comes from make_shared and not from newBaseObject, so its creation is
        // announced by hand.
        nimbo::BaseObject::notifyCreated(*o);
        return withHooks ? hooked(name, o) : (objects[name] = o);
    }
    void place(const ObjectPtr& o, Area area) { screen.areas[o.get()] = area; }
};

struct Step {
    char op; // 'd' down, 'v' move, 'u' up; 'E'/'e' input off/on; 'M'/'m' multi-touch off/on
    int index = 0;
    // The default point lies inside kLeft and outside kRight, so a bare {'d'} touches whatever is
    // placed on the left.
    double x = 50, y = 50;
};

// An exception from a hook leaves this loop and drops the remaining steps; the second test relies
// on it reaching EXPECT_THROW.
void run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        switch (s.op) {
        case 'd':
            touchMgr.simulateEvent(TouchPhase::Down, s.index, s.x, s.y, 1);
            break;
        case 'v':
            touchMgr.simulateEvent(TouchPhase::Move, s.index, s.x, s.y, 1);
            break;
        case 'u':
            touchMgr.simulateEvent(TouchPhase::Up, s.index, s.x, s.y, 1);
            break;
        case 'E':
            touchMgr.setEnabled(false);
            break;
        case 'e':
            touchMgr.setEnabled(true);
            break;
        case 'M':
            touchMgr.setMultiEnabled(false);
            break;
        }
    }
}

// The two areas do not overlap: 250, 50 hits only kRight, and 500, 500 hits neither.
const Area kLeft{0, 0, 100, 100};
const Area kRight{200, 0, 300, 100};

// The screen: a nav state without hooks whose one layer holds props.
ObjectPtr screenWith(World& w, std::vector<ObjectPtr> layerProps,
                     std::vector<ObjectPtr> registered = {}) {
    // Without hooks the scene takes no touch itself, so the log shows only what its props receive.
    ObjectPtr scene = w.navState("scene", false);
    w.screen.props[scene.get()] = layerProps;
    // Layer props are registered as well, after the loose ones: {shown} with {loose} registers
    // loose, then shown. The router thus meets a layer prop in both lists, yet the expected logs
    // show it once.
    for (const ObjectPtr& p : layerProps)
        registered.push_back(p);
    w.screen.registered[scene.get()] = registered;
    // Appending keeps roots that a setup has already added in front of the screen.
    w.screen.rootList.push_back(scene);
    return scene;
}

TEST(TouchRouting, RoutingMatrix) {
    struct Case {
        const char* name;
        std::function<void(World&)> setup;
        std::vector<Step> steps;
        std::vector<std::string> expect;
    };
    const std::vector<Case> cases = {
        {"the topmost willing prop captures; the one below gets nothing",
         [](World& w) {
             ObjectPtr high = w.hooked("high"), low = w.hooked("low");
             w.place(high, kLeft);
             w.place(low, kLeft);
             screenWith(w, {high, low});
         },
         {{'d'}, {'v'}, {'u'}},
         {"high down 0", "high move 0", "high up 0"}},
        {"a sharing prop above lets the one below capture; both get moves and the release",
         [](World& w) {
             ObjectPtr high = w.hooked("high"), low = w.hooked("low");
             // Sharing lets the search go on past `high`, so `low` can capture. Later events go to
             // the capturer first and then to the sharer, the reverse of the touch-down order.
             high->setShareTouch(true);
             w.place(high, kLeft);
             w.place(low, kLeft);
             screenWith(w, {high, low});
         },
         {{'d'}, {'v'}, {'u'}},
         {"high down 0", "low down 0", "low move 0", "high move 0", "low up 0", "high up 0"}},
        {"a touch outside a prop passes it by",
         [](World& w) {
             ObjectPtr left = w.hooked("left"), right = w.hooked("right");
             w.place(left, kLeft);
             w.place(right, kRight);
             screenWith(w, {left, right});
         },
         {{'d', 0, 250, 50}, {'u', 0, 250, 50}},
         {"right down 0", "right up 0"}},
        {"a prop on no layer made by the screen takes a touch on empty space",
         [](World& w) {
             ObjectPtr shown = w.hooked("shown"), loose = w.hooked("loose");
             w.place(shown, kLeft);
             screenWith(w, {shown}, {loose});
         },
         {{'d', 0, 500, 500}, {'u', 0, 500, 500}},
         {"loose down 0", "loose up 0"}},
        {"the same prop with its touches off gets nothing",
         [](World& w) {
             ObjectPtr loose = w.hooked("loose");
             // With no area the prop would be hit anywhere, so only this switch keeps the touch
             // away.
             loose->setTouchEnabled(false);
             screenWith(w, {}, {loose});
         },
         {{'d', 0, 500, 500}, {'u', 0, 500, 500}},
         {}},
        {"a hidden prop still takes touches through its screen, hit-tested where it stands",
         [](World& w) {
             ObjectPtr hidden = w.hooked("hidden"); // registered, but not in its layer
             // The first touch at 50, 50 hits. The second, at 250, 50, misses, so its release
             // finds no capturer and logs nothing, although the release point is inside the area.
             w.place(hidden, kLeft);
             screenWith(w, {}, {hidden});
         },
         {{'d', 0, 50, 50}, {'u'}, {'d', 0, 250, 50}, {'u'}},
         {"hidden down 0", "hidden up 0"}},
        {"multi-touch off drops every finger but the first",
         [](World& w) {
             ObjectPtr a = w.hooked("a");
             // The prop itself accepts more fingers, so it is the switch in touchMgr that drops
             // finger 1.
             a->setMultiTouchEnabled(true);
             screenWith(w, {}, {a});
         },
         {{'M'}, {'d', 0}, {'d', 1}, {'v', 1}, {'u', 1}, {'v', 0}, {'u', 0}},
         {"a down 0", "a move 0", "a up 0"}},
        {"input switched off drops the release too; the next touch-down ends the capture",
         [](World& w) {
             ObjectPtr a = w.hooked("a");
             // The release is lost while input is off, so `a` still holds finger 0 afterwards. The
             // new touch-down at 250, 50 misses `a` and ends that hold, which is why the next
             // move, though inside the area, is not delivered.
             w.place(a, kLeft);
             screenWith(w, {a});
         },
         {{'d'}, {'E'}, {'v'}, {'u'}, {'e'}, {'d', 0, 250, 50}, {'v'}, {'u'}},
         {"a down 0"}},
        {"the release goes to the capturer and the sharers only",
         [](World& w) {
             ObjectPtr sharer = w.hooked("sharer"), capturer = w.hooked("capturer");
             ObjectPtr other = w.hooked("other");
             sharer->setShareTouch(true);
             w.place(sharer, kLeft);
             w.place(capturer, kLeft);
             // `other` lies under the same point, but the search stops at `capturer`, so it gets
             // neither the touch-down nor the release.
             w.place(other, kLeft);
             screenWith(w, {sharer, capturer, other});
         },
         {{'d'}, {'u'}},
         {"sharer down 0", "capturer down 0", "capturer up 0", "sharer up 0"}},
        {"a nav state with its own hook captures every touch that reaches it",
         [](World& w) {
             ObjectPtr scene = w.navState("scene", true);
             ObjectPtr prop = w.hooked("prop");
             // The prop would be hit anywhere, but the scene comes first and takes finger 0.
             // Finger 1 leaves no trace on either of them.
             w.screen.props[scene.get()] = {prop};
             w.screen.rootList = {scene};
         },
         {{'d'}, {'d', 1}, {'u', 1}, {'u'}},
         {"scene down 0", "scene up 0"}},
        {"a handler object decides for itself; held by finger 0 it is skipped by finger 1",
         [](World& w) {
             // Finger 1 arrives while the button holds finger 0, passes it by and is captured by
             // `under`. Each release then goes to the object holding that finger.
             ObjectPtr button = w.handler("button", nimbo::TOUCH_CAPTURE);
             ObjectPtr under = w.hooked("under");
             under->setMultiTouchEnabled(true);
             screenWith(w, {button, under});
         },
         {{'d', 0}, {'d', 1}, {'u', 1}, {'u', 0}},
         {"button down 0", "under down 1", "under up 1", "button up 0"}},
        {"a handler that neither captures nor shares lets the search go on",
         [](World& w) {
             // The button is asked on touch-down but holds nothing, so the release goes to `under`
             // alone.
             ObjectPtr button = w.handler("button", 0);
             ObjectPtr under = w.hooked("under");
             screenWith(w, {button, under});
         },
         {{'d'}, {'u'}},
         {"button down 0", "under down 0", "under up 0"}},
        {"foreground objects, newest first, come before the screen, the background after",
         [](World& w) {
             ObjectPtr newer = w.hooked("newer"), older = w.hooked("older");
             ObjectPtr back = w.hooked("back");
             // When all of them share, nothing ends the search and the log shows the whole
             // visiting order.
             for (const ObjectPtr& o : {newer, older, back})
                 o->setShareTouch(true);
             ObjectPtr prop = w.hooked("prop");
             prop->setShareTouch(true);
             // This assignment replaces the list, so it must come before screenWith, which appends
             // the scene; `back` is pushed last.
             w.screen.rootList = {newer, older};
             screenWith(w, {prop});
             w.screen.rootList.push_back(back);
         },
         {{'d'}},
         {"newer down 0", "older down 0", "prop down 0", "back down 0"}},
        {"an object pushed twice is visited once per touch",
         [](World& w) {
             ObjectPtr twice = w.hooked("twice");
             twice->setShareTouch(true);
             // Sharing keeps the search going after the first visit, so only the router's visited
             // mark prevents a second "twice down 0".
             w.screen.rootList = {twice, twice};
         },
         {{'d'}, {'u'}},
         {"twice down 0", "twice up 0"}},
        {"a touch-disabled object without a handler still leads to its props",
         [](World& w) {
             ObjectPtr overlay = w.hooked("overlay");
             overlay->setTouchEnabled(false);
             ObjectPtr prop = w.hooked("prop");
             w.screen.props[overlay.get()] = {prop};
             w.screen.rootList = {overlay};
         },
         {{'d'}, {'u'}},
         {"prop down 0", "prop up 0"}},
    };
    for (const Case& c : cases) {
        World w;
        c.setup(w);
        run(c.steps);
        // The whole log is compared, in order, so an extra call fails a case just as a missing one
        // does.
        EXPECT_EQ(w.log, c.expect) << c.name;
    }
}

TEST(TouchRouting, ADestroyedCapturerGetsNoFurtherMovesAndAnErrorEndsOnlyThatEvent) {
    World w;
    ObjectPtr a = w.hooked("a"), b = w.hooked("b");
    a->setShareTouch(true);
    screenWith(w, {a, b});
    run({{'d'}});
    // `b` captured finger 0, so the router has to drop it before it is destroyed; `a`, as a
    // sharer, still gets the move and the release.
    w.router.forget(*b);
    b->destroy();
    run({{'v'}, {'u'}});
    EXPECT_EQ(w.log, (std::vector<std::string>{"a down 0", "b down 0", "a move 0", "a up 0"}));

    w.log.clear();
    a->onTouchDown = [](double, double, int) { throw std::runtime_error("hook failed"); };
    EXPECT_THROW(run({{'d'}}), std::runtime_error);
    a->onTouchDown = [&w](double, double, int i) { w.note("a", "down", i); };
    run({{'d'}, {'u'}}); // the visited marks of the failed event are gone
    // `b` is still in the screen's lists and has no area, yet the new touch skips it because it is
    // destroyed.
    EXPECT_EQ(w.log, (std::vector<std::string>{"a down 0", "a up 0"}));
}

} // namespace touchRoutingTest
