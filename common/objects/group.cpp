/*
 * Treats several transforms as one, holding its children by address and passing priority and
 * visibility down to them. A nested group repeats the call for its own children, so a setting
 * reaches the props at every depth. create constructs the Group first and setUpGroup then adds the
 * decorations and the destroy step that empties the child list.
 */
#include "common/objects/group.h"

#include "common/objects/contextMgr.h"
#include "common/objects/prop.h"

namespace nimbo {

Group::Group() : Transform(std::make_shared<engine::Transform>()) {
    getClassName.override([](const auto&) { return std::string("group"); });
}

std::vector<std::shared_ptr<Transform>> Group::getChildren() const {
    // Returned as a copy, so the loops below stay valid if a call changes mChildren.
    std::vector<std::shared_ptr<Transform>> children;
    for (const auto& [key, child] : mChildren)
        children.push_back(child);
    return children;
}

void Group::insertChild(const std::shared_ptr<Transform>& child) {
    if (!child || destroyed()) return;
    // shared_from_this needs a Group already held by a shared_ptr, so children cannot be inserted
    // from a constructor.
    child->setParent(std::static_pointer_cast<Transform>(shared_from_this()));
    mChildren[child.get()] = child;
}

void Group::removeChild(const Transform& child) {
    // The child's parent is left as it is, and a child not held here is ignored.
    mChildren.erase(&child);
}

void Group::setPriority(int priority) {
    for (const auto& child : getChildren()) {
        // A child that is neither a Prop nor a Group is skipped.
        if (auto prop = std::dynamic_pointer_cast<Prop>(child))
            prop->setPriority(priority);
        else if (auto group = std::dynamic_pointer_cast<Group>(child))
            group->setPriority(priority);
    }
}

void Group::setVisible(bool visible) {
    for (const auto& child : getChildren()) {
        if (auto prop = std::dynamic_pointer_cast<Prop>(child))
            prop->setVisible(visible);
        else if (auto group = std::dynamic_pointer_cast<Group>(child))
            group->setVisible(visible);
    }
}

std::shared_ptr<Group> Group::create(Context& context) {
    auto group = std::make_shared<Group>();
    setUpGroup(context, *group);
    return group;
}

void Group::setUpGroup(Context& context, Group& group) {
    decorateGroupChild(group);
    decorateTransform(context, group);
    decorateDragObject(group);
    Group& g = group;
    // Forgets the children without destroying or unparenting them.
    group.destroy.override([&g](const Op<void()>::Super& super) {
        // Runs the destroy steps added before this one while the children are still held.
        super();
        g.mChildren.clear();
    });
}

NIMBO_MODULE("common.objects.group") {
    contextMgr.registerFactoryMethod(newGroup, Group::create);
}

} // namespace nimbo
