#pragma once
// The navigation manager: loads screen scripts into a context in a fresh
// sandbox, makes a screen current (rebuilding what is drawn, waiting one
// frame and running it in the caller's coroutine), keeps the background and
// foreground stacks of overlay objects, the props forced into video memory,
// the registry that ties every object to the screen whose script made it,
// and the main state machine that runs the game's main function.
#include "common/objects/fsm.h"
#include "common/objects/navState.h"
#include "common/objects/stack.h"
#include "common/objects/touchRouting.h"
#include "engine/layer.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nimbo {

class NavMgr {
  public:
    // Results of an object's touch-down handler (touchRouting.h).
    static constexpr int TOUCH_CAPTURE = nimbo::TOUCH_CAPTURE;
    static constexpr int TOUCH_SHARE = nimbo::TOUCH_SHARE;

    // Makes the stacks, the main Fsm and the main State in the context,
    // registers every object made from now on and attaches touch routing.
    void init(Context& context);
    // Runs the main function as the main State's script (without yielding).
    // Raises the missing-parameter error without a function. An error that
    // escapes the main function is logged ("ERROR: ...") and ends the run
    // with exit status 1.
    void start(std::function<void()> main);

    // Loads a screen script: a sandbox in the context with `context` and the
    // object name (`scene` or `nav`) set to a new NavState, with which every
    // object made while the script runs registers. Returns the sandbox's
    // value under the object name. Raises for a missing context or script.
    std::shared_ptr<NavState> load(const std::shared_ptr<Context>& context,
                                   const std::string& objectName, const std::string& file,
                                   ScriptArgs args = {});

    // Makes the nav state current, rebuilds the render table, calls the
    // callback, waits one frame, presets the event (or clears it), then runs
    // it in the calling coroutine and returns what its `run` returns.
    std::any goTo(const std::shared_ptr<NavState>& nav, ScriptArgs args = {});
    std::any gotoWithCallback(const std::shared_ptr<NavState>& nav, NavState::Callback callback,
                              ScriptArgs args = {});
    std::any gotoWithEvent(const std::shared_ptr<NavState>& nav, std::optional<int> event,
                           ScriptArgs args = {});
    std::any gotoWithCallbackAndEvent(const std::shared_ptr<NavState>& nav,
                                      NavState::Callback callback, std::optional<int> event,
                                      ScriptArgs args = {});

    // Stack operations; each rebuilds the render table. Remove takes the first
    // occurrence from the top.
    void pushForegroundObject(const std::shared_ptr<BaseObject>& object);
    void pushBackgroundObject(const std::shared_ptr<BaseObject>& object);
    void popForegroundObject();
    void popBackgroundObject();
    void removeForegroundObject(const std::shared_ptr<BaseObject>& object);
    void removeBackgroundObject(const std::shared_ptr<BaseObject>& object);
    void clearForegroundObjects();
    void clearBackgroundObjects();
    // The stacks' objects, top first.
    std::vector<std::shared_ptr<BaseObject>> foregroundObjects() const;
    std::vector<std::shared_ptr<BaseObject>> backgroundObjects() const;
    // The objects of the screen from the top: the foreground stack from its
    // top, the current nav state (when there is one), the background stack
    // from its top.
    std::vector<std::shared_ptr<BaseObject>> screenObjects() const;

    // Appends the prop to the list drawn after everything else and yields the
    // calling coroutine once (inside a coroutine only).
    void forceIntoVRAM(const std::shared_ptr<engine::Prop>& prop);
    // Starts a new empty list; the render table draws the old one until its next rebuild.
    void purgeVRAMProps();

    // The registry. registerObject ties the object to the screen being loaded
    // (or none); registerObjectSpecial to the given nav state, and afterwards
    // no screen counts as loading.
    void registerObject(BaseObject& object);
    void registerObjectSpecial(BaseObject& object, const std::shared_ptr<NavState>& nav);
    // Removes the object from touch captures, the current screen, the stacks
    // and the registry; unregisterNavState also drops the entries of that screen.
    void unregisterObject(const BaseObject& object);
    void unregisterNavState(const NavState& nav);
    // The live objects registered with a nav state, in order of registration.
    std::vector<std::shared_ptr<BaseObject>> registeredWith(const BaseObject& nav) const;
    // The nav state an object registered with (null for none or unregistered).
    std::shared_ptr<NavState> navStateOf(const BaseObject& object) const;

    std::shared_ptr<NavState> current() const { return mCurrent; }
    std::shared_ptr<NavState> loading() const { return mLoading; }

    // Through the top layer (foreground from the top, the current screen,
    // background from the top); nothing when there is no layer.
    std::optional<engine::Vec2> wndToWorld(double x, double y) const;
    std::optional<engine::Vec2> worldToWnd(double x, double y) const;

    // Android back button: the current screen's onBackButtonClick, if any.
    void backButtonPressed();

    // The render table's layers, rebuilt from the stacks and the current screen.
    void rebuildRenderTable();

    std::shared_ptr<Fsm> mainFsm() const { return mMainFsm; }
    std::shared_ptr<State> mainState() const { return mMainState; }

    // Forgets everything (tests).
    void reset();

  private:
    struct Entry {
        const BaseObject* key;
        std::weak_ptr<BaseObject> object;
        const NavState* navKey;
        std::weak_ptr<NavState> nav;
    };
    std::any gotoImpl(const std::shared_ptr<NavState>& nav, const NavState::Callback& callback,
                      std::optional<int> event, ScriptArgs args);
    std::shared_ptr<Layer> topLayer() const;
    void forget(const BaseObject& object);

    std::shared_ptr<Stack> mBackground, mForeground;
    std::shared_ptr<NavState> mCurrent, mLoading;
    std::vector<Entry> mRegistry;
    std::shared_ptr<engine::Layer> mVram = std::make_shared<engine::Layer>();
    std::shared_ptr<Fsm> mMainFsm;
    std::shared_ptr<State> mMainState;
};

NavMgr& navMgrInstance();
inline NavMgr& navMgr = navMgrInstance();

} // namespace nimbo
