/*
 * Implements a screen as a state with its own layer queue, one pending result event and a
 * destroyed mark. The goto methods pass the screen itself to navMgr, which makes it current and
 * calls its run. waitEvent, called from a coroutine, takes the pending event and clears it, so one
 * event ends one wait. destroy sets the mark, which makes a later event end the wait whatever the
 * filter.
 */
#include "common/objects/navState.h"

#include "common/libs/safe.h"
#include "common/libs/util.h"
#include "common/objects/contextMgr.h"
#include "common/objects/navMgr.h"

namespace nimbo {

NavState::NavState(Context& context) : mLayers(newQueue(context)) {
    getClassName.override([](const auto&) { return std::string("nav state"); });
    destroy.override([this](const Op<void()>::Super& super) {
        super();
        mDestroyedMark = true;
        mLastEvent.reset();
        mLayers.reset();
        // Navigation lets go of the screen last, after its own members are cleared.
        navMgr.unregisterNavState(*this);
    });
}

std::any NavState::goTo(ScriptArgs args) {
    return navMgr.goTo(std::static_pointer_cast<NavState>(shared_from_this()), std::move(args));
}

std::any NavState::gotoWithCallback(Callback callback, ScriptArgs args) {
    return navMgr.gotoWithCallback(std::static_pointer_cast<NavState>(shared_from_this()),
                                   std::move(callback), std::move(args));
}

std::any NavState::gotoWithEvent(std::optional<int> event, ScriptArgs args) {
    return navMgr.gotoWithEvent(std::static_pointer_cast<NavState>(shared_from_this()), event,
                                std::move(args));
}

std::any NavState::gotoWithCallbackAndEvent(Callback callback, std::optional<int> event,
                                            ScriptArgs args) {
    return navMgr.gotoWithCallbackAndEvent(std::static_pointer_cast<NavState>(shared_from_this()),
                                           std::move(callback), event, std::move(args));
}

void NavState::pushLayer(const std::shared_ptr<Layer>& layer) {
    // After destroy there is no queue, so a late push is ignored.
    if (mLayers && layer) mLayers->push(layer);
}

std::vector<std::shared_ptr<Layer>> NavState::getLayers() const {
    std::vector<std::shared_ptr<Layer>> layers;
    if (!mLayers) return layers;
    for (const auto& item : mLayers->getData())
        if (auto layer = std::dynamic_pointer_cast<Layer>(item)) layers.push_back(layer);
    return layers;
}

std::optional<int> NavState::waitEvent(std::optional<int> filter,
                                       const std::function<bool()>& poll) {
    for (;;) {
        // The yield comes before the first check, so even an event that is already set costs one
        // frame.
        util::yieldOrRaise();
        // poll is not asked while an event is pending.
        bool polled = !mLastEvent && poll && poll();
        // With a filter of 3, an event 5 stays pending and the wait goes on. Without a filter, a
        // true poll ends the wait with an empty result.
        if ((mLastEvent || polled) && (mDestroyedMark || !filter || mLastEvent == filter)) break;
    }
    mDestroyedMark = false;
    std::optional<int> event = mLastEvent;
    mLastEvent.reset();
    return event;
}

void NavState::registerObject(const std::shared_ptr<BaseObject>& object) {
    if (object)
        navMgr.registerObjectSpecial(*object,
                                     std::static_pointer_cast<NavState>(shared_from_this()));
}

NIMBO_MODULE("common.objects.navState") {
    safe::require("common.objects.queue"); // every nav state keeps its layers in a queue
    contextMgr.registerFactoryMethod(
        newNavState, [](Context& context) { return std::make_shared<NavState>(context); });
}

} // namespace nimbo
