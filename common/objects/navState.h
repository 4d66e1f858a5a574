#pragma once
// A NavState: one screen, the `scene` (or `nav`) object of a loaded screen
// script. The script gives it layers and `run`; `goTo` makes it current and
// runs it, and `run` as a rule waits for the screen's result event.
#include "common/objects/layer.h"
#include "common/objects/queue.h"
#include "common/objects/state.h"
#include "common/objects/touchRouting.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace nimbo {

class NavState : public State, public HasLayers, public NavScreen {
  public:
    using Callback = std::function<void()>;

    // The layer list is made in the same context.
    explicit NavState(Context& context);

    // The screen's body, called by goTo with the nav state and goTo's
    // arguments in the caller's coroutine; its result is goTo's.
    Op<std::any(NavState& nav, const ScriptArgs& args)> run{this};
    // Android back button while this screen is current (optional).
    Op<void(NavState& nav)> onBackButtonClick{this};

    // navMgr's operations of the same name with this nav state first.
    std::any goTo(ScriptArgs args = {});
    std::any gotoWithCallback(Callback callback, ScriptArgs args = {});
    std::any gotoWithEvent(std::optional<int> event, ScriptArgs args = {});
    std::any gotoWithCallbackAndEvent(Callback callback, std::optional<int> event,
                                      ScriptArgs args = {});

    // Appends a layer (later layers are drawn above and offered touches first).
    void pushLayer(const std::shared_ptr<Layer>& layer);
    // The layer list itself, in push order.
    const std::shared_ptr<Queue>& getLayerQueue() const { return mLayers; }
    std::vector<std::shared_ptr<Layer>> getLayers() const override;

    // Sets the result event (none clears it).
    void setEvent(std::optional<int> event) { mLastEvent = event; }
    std::optional<int> getEvent() const { return mLastEvent; }
    // Waits, at least one frame, until an event is set (matching `filter` when
    // given, any event once the nav state was destroyed) or `poll` answers
    // true while none is set; returns and clears the event. Inside a coroutine only.
    std::optional<int> waitEvent(std::optional<int> filter = std::nullopt,
                                 const std::function<bool()>& poll = nullptr);
    // Whether the nav state was destroyed since the last waitEvent returned.
    bool destroyedMark() const { return mDestroyedMark; }

    // Registers an object with this nav state (navMgr's registerObjectSpecial).
    void registerObject(const std::shared_ptr<BaseObject>& object);

    // Named numbers a screen script sets on its screen, as a rule its result
    // events ("EVENT_PASS"), which the code that shows the screen compares
    // with what run returns. Absent when never set.
    void setField(const std::string& name, int value) { mFields[name] = value; }
    std::optional<int> getField(const std::string& name) const {
        auto found = mFields.find(name);
        return found == mFields.end() ? std::nullopt : std::optional<int>(found->second);
    }

  private:
    std::shared_ptr<Queue> mLayers;
    std::optional<int> mLastEvent;
    std::map<std::string, int> mFields;
    bool mDestroyedMark = false;
};

inline const FactoryMethod<NavState> newNavState{"newNavState"};

} // namespace nimbo
