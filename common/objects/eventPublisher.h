#pragma once
// The decoration that gives an object listeners by small integer event ids.
// Derive from it beside BaseObject (BaseObject first) and hand it the object:
//     class TouchMgr : public BaseObject, public EventPublisher<int, double, double> {
//         TouchMgr() : EventPublisher(this) {}
//     };
// It overrides the object's `destroy` to drop the listeners.
#include "common/libs/log.h"
#include "common/objects/baseObject.h"

#include <functional>
#include <memory>
#include <vector>

namespace nimbo {

template <typename... Args> class EventPublisher {
  public:
    using Function = std::function<void(Args...)>;
    // A listener's handle: the same handle may be added several times, and
    // removeListener takes it back.
    using Listener = std::shared_ptr<const Function>;

    explicit EventPublisher(BaseObject* self) {
        self->destroy.override([this](const Op<void()>::Super& super) {
            log::resv("destroy event publisher decoration");
            super();
            std::vector<Entry> listeners = std::move(mListeners);
            mListeners.clear();
        });
    }

    EventPublisher(const EventPublisher&) = delete;
    EventPublisher& operator=(const EventPublisher&) = delete;

    static Listener makeListener(Function function) {
        return std::make_shared<const Function>(std::move(function));
    }
    // Appends a listener for the event id; returns its handle.
    Listener addListener(int eventId, Function function) {
        Listener listener = makeListener(std::move(function));
        addListener(eventId, listener);
        return listener;
    }
    void addListener(int eventId, const Listener& listener) {
        mListeners.push_back({eventId, listener});
    }
    // Removes the first listener with that handle, whatever its event; only one.
    void removeListener(const Listener& listener) {
        for (auto it = mListeners.begin(); it != mListeners.end(); ++it)
            if (it->listener == listener) {
                mListeners.erase(it);
                return;
            }
    }
    // Calls every listener of the event id, in order of addition, with the
    // arguments. Listeners added or removed meanwhile take effect at the next
    // publish; an empty function is skipped.
    void publish(int eventId, Args... args) {
        std::vector<Entry> listeners = mListeners;
        for (const Entry& entry : listeners)
            if (entry.eventId == eventId && entry.listener && *entry.listener)
                (*entry.listener)(args...);
    }
    std::size_t listenerCount() const { return mListeners.size(); }

  private:
    struct Entry {
        int eventId;
        Listener listener;
    };
    std::vector<Entry> mListeners;
};

} // namespace nimbo
