// Membership of a Group: the group parents its children and lists them.
#include "common/libs/log.h"
#include "common/objects/group.h"

namespace nimbo {

// Links each child of a Group both ways, so the two directions must change together.
void decorateGroupChild(Transform& object) {
    object.destroy.overrideMethod([](BaseObject& self, const Op<void()>::Super& super) {
        log::resv("destroy group child decoration");
        super();
        static_cast<Transform&>(self).clearGroup();
    });
}

void Transform::setGroup(const std::shared_ptr<Group>& group) {
    if (group == mGroup.lock()) return;
    clearGroup();
    if (!group) return;
    group->insertChild(std::static_pointer_cast<Transform>(shared_from_this()));
    // Stored last: insertChild parents the object through setParent, which ends in clearGroup and
    // would wipe a link set earlier.
    mGroup = group;
}

void Transform::clearGroup() {
    std::shared_ptr<Group> group = mGroup.lock();
    // The link goes before the group forgets the object; the locked pointer keeps the group alive
    // until then.
    mGroup.reset();
    if (group) group->removeChild(*this);
}

void Transform::setParent(const std::shared_ptr<Transform>& parent) {
    setParent(parent ? parent->nodePtr() : nullptr);
}

void Transform::setParent(const std::shared_ptr<engine::Transform>& parent) {
    mNode->setParent(parent);
    clearGroup();
}

NIMBO_MODULE("common.objects.groupChild") {}

} // namespace nimbo
