#pragma once
// A Group: a transform without drawing of its own that carries its children
// (parented to it) and passes priority and visibility on to them.
#include "common/objects/transform.h"

#include <map>
#include <memory>
#include <vector>

namespace nimbo {

class Group : public Transform {
  public:
    Group();
    // What newGroup makes: a decorated group.
    static std::shared_ptr<Group> create(Context& context);
    // Gives a group of a derived kind what create gives a new group.
    static void setUpGroup(Context& context, Group& group);

    // The children, in no particular order.
    std::vector<std::shared_ptr<Transform>> getChildren() const;
    // Parents the child to the group (its setParent) and lists it.
    void insertChild(const std::shared_ptr<Transform>& child);
    // Only forgets the child; its parent link stays.
    void removeChild(const Transform& child);
    // The same priority, or visibility, for every child that has it.
    void setPriority(int priority);
    void setVisible(bool visible);

  private:
    std::map<const Transform*, std::shared_ptr<Transform>> mChildren;
};

inline const FactoryMethod<Group> newGroup{"newGroup"};

} // namespace nimbo
