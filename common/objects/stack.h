#pragma once
// A Stack: a small list object made through a context, top first.
// `getData` gives the list itself (not a copy).
#include "common/objects/context.h"

#include <deque>
#include <memory>

namespace nimbo {

class Stack : public BaseObject {
  public:
    using Item = std::shared_ptr<BaseObject>;

    Stack();
    // Puts the item on top.
    void push(Item item);
    // Removes and returns the top; null when empty.
    Item pop();
    // The top; null when empty.
    Item getTop() const { return mItems.empty() ? nullptr : mItems.front(); }
    // The top as a T (null when empty or of another type).
    template <typename T> std::shared_ptr<T> getTopAs() const {
        return std::dynamic_pointer_cast<T>(getTop());
    }
    // Removes the first occurrence from the top down, if any.
    void remove(const Item& item);
    // Items are released after the list is empty (their ends may look at it).
    void clear() { std::deque<Item>().swap(mItems); }
    std::deque<Item>& getData() { return mItems; }
    std::size_t getLength() const { return mItems.size(); }

  private:
    std::deque<Item> mItems;
};

inline const FactoryMethod<Stack> newStack{"newStack"};

} // namespace nimbo
