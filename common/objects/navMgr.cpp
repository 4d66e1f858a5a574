/*
 * Switches between screens and builds the list of layers to draw from them. load runs a screen
 * script while mLoading is set, so that objects made meanwhile register with that screen; gotoImpl
 * later makes the screen current and runs it. The render table is built from the two stacks and
 * mCurrent and replaced as a whole, so a change to them shows after the next rebuildRenderTable.
 * Destroyed objects come back through an observer that drops them from all of these. init must
 * come before start, which uses the main Fsm and State made there.
 */
#include "common/objects/navMgr.h"

#include "common/libs/config.h"
#include "common/libs/log.h"
#include "common/libs/util.h"
#include "common/objects/contextMgr.h"
#include "common/objects/sandbox.h"
#include "common/objects/touchRoutingScene.h"
#include "common/platform/environment.h"
#include "engine/histogram.h"
#include "engine/host.h"
#include "engine/loop.h"
#include "engine/renderTable.h"

#include <algorithm>

namespace nimbo {

// The static is built on the first call, so the navMgr reference in the header can bind during
// static initialisation, whatever the order of the files.
NavMgr& navMgrInstance() {
    static NavMgr manager;
    return manager;
}

void NavMgr::init(Context& context) {
    // Both observers are set before anything below is made, so no object made from here on misses
    // the registry.
    BaseObject::setCreatedObserver([](BaseObject& object) { navMgr.registerObject(object); });
    BaseObject::setDestroyedObserver([](BaseObject& object) { navMgr.unregisterObject(object); });
    mBackground = newStack(context);
    mForeground = newStack(context);
    mMainFsm = newFsm(context);
    mMainState = newState(context);
    attachTouchRouting(*this);
}

void NavMgr::start(std::function<void()> main) {
    if (!main) util::raiseMissingParameter("start");
    // The game's main function ending with an error ends the run with it.
    mMainState->script([main = std::move(main)] {
        // Catches what derives from std::exception; a value of another type thrown by main passes
        // through.
        try {
            main();
        } catch (const std::exception& error) {
            print(std::string("ERROR: ") + error.what());
            engine::Host::instance().endWithError();
        }
    });
    mMainFsm->start(mMainState);
}

std::shared_ptr<NavState> NavMgr::load(const std::shared_ptr<Context>& context,
                                       const std::string& objectName, const std::string& file,
                                       ScriptArgs args) {
    if (!context) util::raiseMissingParameter("load");
    affirmScript(file);
    auto sandbox = newSandbox(*context);
    sandbox->setKey("context", context);
    auto nav = newNavState(*context);
    // Set after the nav state itself is made, so its own entry is not tied to itself; otherwise
    // registeredWith would list the screen among its own objects.
    mLoading = nav;
    sandbox->setKey(objectName, nav);
    try {
        sandbox->dofile(file, args);
    } catch (...) {
        // A failed script leaves no screen marked as loading.
        mLoading.reset();
        throw;
    }
    mLoading.reset();
    engine::Loop::instance().resetClock();
    // Read back from the sandbox instead of returning nav, so a script that stores another nav
    // state under the name has that one returned.
    return sandbox->get<std::shared_ptr<NavState>>(objectName);
}

std::any NavMgr::gotoImpl(const std::shared_ptr<NavState>& nav, const NavState::Callback& callback,
                          std::optional<int> event, ScriptArgs args) {
    if (configFlag("ENABLE_HISTOGRAM")) {
        print();
        print(util::bar);
        for (const std::string& line : engine::histogramReport())
            print(line);
        print(util::bar);
    }
    if (configFlag("ENABLE_CONTEXT_REPORT")) contextMgr.report();
    // The rebuild reads mCurrent, so this comes first. The callback then runs with the new table
    // in place, before the frame is waited for.
    mCurrent = nav;
    rebuildRenderTable();
    if (callback) callback();
    safe::yield();
    // A null screen is allowed: it takes the old screen's layers out of the table, waits the frame
    // and returns an empty result.
    if (!nav) return {};
    // Set after the wait, so an event that arrived during that frame, or was left from an earlier
    // visit, is overwritten or cleared before run starts.
    nav->setEvent(event);
    if (!nav->run) return {};
    return nav->run(*nav, args);
}

std::any NavMgr::goTo(const std::shared_ptr<NavState>& nav, ScriptArgs args) {
    return gotoImpl(nav, nullptr, std::nullopt, std::move(args));
}

std::any NavMgr::gotoWithCallback(const std::shared_ptr<NavState>& nav, NavState::Callback callback,
                                  ScriptArgs args) {
    return gotoImpl(nav, callback, std::nullopt, std::move(args));
}

std::any NavMgr::gotoWithEvent(const std::shared_ptr<NavState>& nav, std::optional<int> event,
                               ScriptArgs args) {
    return gotoImpl(nav, nullptr, event, std::move(args));
}

std::any NavMgr::gotoWithCallbackAndEvent(const std::shared_ptr<NavState>& nav,
                                          NavState::Callback callback, std::optional<int> event,
                                          ScriptArgs args) {
    return gotoImpl(nav, callback, event, std::move(args));
}

namespace {
std::vector<std::shared_ptr<BaseObject>> stackObjects(const std::shared_ptr<Stack>& stack) {
    if (!stack) return {};
    // Returns a copy, so a caller can walk the objects while the stack itself changes.
    return {stack->getData().begin(), stack->getData().end()};
}
void appendLayers(std::vector<std::shared_ptr<engine::Layer>>& table, const BaseObject& object) {
    for (const auto& layer : layersOf(object))
        if (layer) table.push_back(layer->engineLayerPtr());
}
} // namespace

std::vector<std::shared_ptr<BaseObject>> NavMgr::foregroundObjects() const {
    return stackObjects(mForeground);
}

std::vector<std::shared_ptr<BaseObject>> NavMgr::backgroundObjects() const {
    return stackObjects(mBackground);
}

std::vector<std::shared_ptr<BaseObject>> NavMgr::screenObjects() const {
    std::vector<std::shared_ptr<BaseObject>> objects;
    if (mForeground) objects.assign(mForeground->getData().begin(), mForeground->getData().end());
    if (mCurrent) objects.push_back(mCurrent);
    if (mBackground)
        objects.insert(objects.end(), mBackground->getData().begin(), mBackground->getData().end());
    return objects;
}

// Fills the table with the background objects' layers, then the current screen's, then the
// foreground's, and mVram at the end. With two layers on the current screen, one in the foreground
// and an empty background, the table has four entries.
void NavMgr::rebuildRenderTable() {
    std::vector<std::shared_ptr<engine::Layer>> table;
    for (const auto& object : backgroundObjects())
        if (object) appendLayers(table, *object);
    if (mCurrent) appendLayers(table, *mCurrent);
    for (const auto& object : foregroundObjects())
        if (object) appendLayers(table, *object);
    // A new NavMgr and reset both leave mVram without a viewport, so it gets one here or in
    // forceIntoVRAM, whichever runs first.
    if (!mVram->viewport()) mVram->setViewport(viewport);
    table.push_back(mVram);
    engine::RenderTable::instance().setLayers(std::move(table));
}

void NavMgr::pushForegroundObject(const std::shared_ptr<BaseObject>& object) {
    if (mForeground) mForeground->push(object);
    rebuildRenderTable();
}

void NavMgr::pushBackgroundObject(const std::shared_ptr<BaseObject>& object) {
    if (mBackground) mBackground->push(object);
    rebuildRenderTable();
}

void NavMgr::popForegroundObject() {
    if (mForeground) mForeground->pop();
    rebuildRenderTable();
}

void NavMgr::popBackgroundObject() {
    if (mBackground) mBackground->pop();
    rebuildRenderTable();
}

void NavMgr::removeForegroundObject(const std::shared_ptr<BaseObject>& object) {
    if (mForeground) mForeground->remove(object);
    rebuildRenderTable();
}

void NavMgr::removeBackgroundObject(const std::shared_ptr<BaseObject>& object) {
    if (mBackground) mBackground->remove(object);
    rebuildRenderTable();
}

void NavMgr::clearForegroundObjects() {
    if (mForeground) mForeground->clear();
    rebuildRenderTable();
}

void NavMgr::clearBackgroundObjects() {
    if (mBackground) mBackground->clear();
    rebuildRenderTable();
}

void NavMgr::forceIntoVRAM(const std::shared_ptr<engine::Prop>& prop) {
    if (!mVram->viewport()) mVram->setViewport(viewport);
    // No rebuild is needed as long as one has run since mVram was last replaced, because the table
    // then holds this very layer.
    mVram->insertProp(prop);
    util::yieldOrRaise();
}

void NavMgr::purgeVRAMProps() {
    // A new layer replaces the old one instead of emptying it, because the render table may still
    // share the old one.
    mVram = std::make_shared<engine::Layer>();
    mVram->setViewport(viewport);
}

void NavMgr::registerObject(BaseObject& object) {
    // The raw addresses in an entry are compared and never followed. They still match while an
    // object is going away, when its weak pointer may no longer lock.
    mRegistry.push_back({&object, object.weak_from_this(), mLoading.get(), mLoading});
}

void NavMgr::registerObjectSpecial(BaseObject& object, const std::shared_ptr<NavState>& nav) {
    // Adds an entry without touching an earlier one, so an object can be listed under more than
    // one screen; unregisterObject drops all of its entries.
    mRegistry.push_back({&object, object.weak_from_this(), nav.get(), nav});
    mLoading.reset();
}

// Compares addresses, so it also works for an object in the middle of its destruction. In each
// stack it takes out the first match from the top, and it leaves the render table as it is until
// the next rebuild.
void NavMgr::forget(const BaseObject& object) {
    touchRouter().forget(object);
    if (mCurrent.get() == &object) mCurrent.reset();
    for (const auto& stack : {mForeground, mBackground}) {
        if (!stack) continue;
        auto& data = stack->getData();
        auto it = std::find_if(data.begin(), data.end(),
                               [&object](const auto& item) { return item.get() == &object; });
        if (it != data.end()) data.erase(it);
    }
}

void NavMgr::unregisterObject(const BaseObject& object) {
    forget(object);
    std::erase_if(mRegistry, [&object](const Entry& e) { return e.key == &object; });
}

void NavMgr::unregisterNavState(const NavState& nav) {
    forget(nav);
    // Also drops the entries of objects that registered with this screen. Those objects may live
    // on, but they no longer lead back to it.
    std::erase_if(mRegistry, [&nav](const Entry& e) { return e.key == &nav || e.navKey == &nav; });
}

std::vector<std::shared_ptr<BaseObject>> NavMgr::registeredWith(const BaseObject& nav) const {
    std::vector<std::shared_ptr<BaseObject>> objects;
    // The count includes objects that are already gone, so it is an upper bound for the result,
    // enough to avoid growing the vector.
    objects.reserve(std::size_t(std::count_if(
        mRegistry.begin(), mRegistry.end(), [&nav](const Entry& e) { return e.navKey == &nav; })));
    for (const Entry& e : mRegistry)
        if (e.navKey == &nav)
            if (auto object = e.object.lock()) objects.push_back(std::move(object));
    return objects;
}

std::shared_ptr<NavState> NavMgr::navStateOf(const BaseObject& object) const {
    // The first entry wins when an object has several, and the answer is null when that entry's
    // screen is gone.
    for (const Entry& e : mRegistry)
        if (e.key == &object) return e.nav.lock();
    return nullptr;
}

std::shared_ptr<Layer> NavMgr::topLayer() const {
    for (const auto& object : screenObjects()) {
        if (!object) continue;
        auto layers = layersOf(*object);
        // Takes the first pushed layer of the uppermost object that has one; objects without
        // layers are passed over.
        if (!layers.empty()) return layers.front();
    }
    return nullptr;
}

std::optional<engine::Vec2> NavMgr::wndToWorld(double x, double y) const {
    auto layer = topLayer();
    if (!layer) return std::nullopt;
    return layer->wndToWorld(x, y);
}

std::optional<engine::Vec2> NavMgr::worldToWnd(double x, double y) const {
    auto layer = topLayer();
    if (!layer) return std::nullopt;
    return layer->worldToWnd(x, y);
}

void NavMgr::backButtonPressed() {
    // The local copy keeps the screen alive through its handler, which may make another screen
    // current.
    std::shared_ptr<NavState> nav = mCurrent;
    if (nav && nav->onBackButtonClick) nav->onBackButtonClick(*nav);
}

void NavMgr::reset() {
    // The observers go first, so that objects released below cannot call back into the registry
    // while it is being emptied.
    BaseObject::setCreatedObserver(nullptr);
    BaseObject::setDestroyedObserver(nullptr);
    mBackground.reset();
    mForeground.reset();
    mCurrent.reset();
    mLoading.reset();
    mRegistry.clear();
    mVram = std::make_shared<engine::Layer>();
    mMainFsm.reset();
    mMainState.reset();
    engine::RenderTable::instance().clear();
}

NIMBO_MODULE("common.objects.navMgr") {}

} // namespace nimbo
