/*
 * Implements the end of an object's life, its guarded touch flags and the two observers shared by
 * the whole program. Slots link themselves into their owner's list while it is built, and
 * endBaseObject walks that list to empty them.
 */
#include "common/objects/baseObject.h"

#include "common/libs/log.h"
#include "common/objects/context.h"

#include <cstdio>

namespace nimbo {

namespace {
// A local static is built on first use, so static initialisers in other files can already reach
// it.
BaseObject::Observer& createdObserver() {
    static BaseObject::Observer observer;
    return observer;
}
BaseObject::Observer& destroyedObserver() {
    static BaseObject::Observer observer;
    return observer;
}
} // namespace

namespace detail {
bool ownerDestroyed(const BaseObject* owner) {
    return owner && owner->mDestroyed;
}
void registerSlot(BaseObject* owner, OpSlot* slot) {
    // The first slot becomes the list's head and later ones hang on the last, keeping construction
    // order.
    if (!owner) return;
    (owner->mLastSlot ? owner->mLastSlot->nextSlot : owner->mFirstSlot) = slot;
    owner->mLastSlot = slot;
}
} // namespace detail

BaseObject::BaseObject() {
    // Overrides by derived types stack on this method, so their super calls end here.
    destroy.method([](BaseObject& self) { self.endBaseObject(); });
}

BaseObject::~BaseObject() = default;

void BaseObject::endBaseObject() {
    if (mDestroyed) return;
    // Read before the slots are cleared, and only for a log line that prints.
    const bool logged = mContext && Context::objectLogsOpen();
    const std::string label = logged ? getClassName() : std::string();
    // Set before the clearing, so operations assigned from now on are ignored.
    mDestroyed = true;
    // Clearing first makes a destroy called again meanwhile do nothing; the
    // functions running now stay alive until they return.
    for (detail::OpSlot* slot = mFirstSlot; slot; slot = slot->nextSlot)
        slot->clear();
    log::resv("destroy base object decoration");
    if (logged) mContext->logDestroy(label);
    if (destroyedObserver()) destroyedObserver()(*this);
    // Written directly, as the setters do nothing once mDestroyed is set.
    mTouchEnabled = true;
    mShareTouch = false;
    mMultiTouchEnabled = false;
}

void BaseObject::setTouchEnabled(bool enabled) {
    if (!mDestroyed) mTouchEnabled = enabled;
}
void BaseObject::setShareTouch(bool share) {
    if (!mDestroyed) mShareTouch = share;
}
void BaseObject::setMultiTouchEnabled(bool enabled) {
    if (!mDestroyed) mMultiTouchEnabled = enabled;
}

std::string BaseObject::toString() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    // After the end the getClassName slot is empty and would return an empty string.
    std::string label = mDestroyed ? std::string("destroyed") : getClassName();
    return label + ": " + address;
}

void BaseObject::setCreatedObserver(Observer observer) {
    createdObserver() = std::move(observer);
}
void BaseObject::setDestroyedObserver(Observer observer) {
    destroyedObserver() = std::move(observer);
}
void BaseObject::notifyCreated(BaseObject& object) {
    if (createdObserver()) createdObserver()(object);
}

std::shared_ptr<BaseObject> newBaseObject() {
    auto object = std::make_shared<BaseObject>();
    BaseObject::notifyCreated(*object);
    return object;
}

} // namespace nimbo
