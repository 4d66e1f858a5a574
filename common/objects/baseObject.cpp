#include "common/objects/baseObject.h"

#include "common/libs/log.h"
#include "common/objects/context.h"

#include <cstdio>

namespace nimbo {

namespace {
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
    if (owner) owner->mSlots.push_back(slot);
}
} // namespace detail

BaseObject::BaseObject() {
    destroy = [this] { endBaseObject(); };
}

BaseObject::~BaseObject() = default;

void BaseObject::endBaseObject() {
    if (mDestroyed) return;
    const std::string label = getClassName();
    mDestroyed = true;
    // Clearing first makes a destroy called again meanwhile do nothing; the
    // functions running now stay alive until they return.
    for (detail::OpSlot* slot : mSlots)
        slot->clear();
    log::resv("destroy base object decoration");
    if (mContext) mContext->logDestroy(label);
    if (destroyedObserver()) destroyedObserver()(*this);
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
