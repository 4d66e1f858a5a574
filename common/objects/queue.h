#pragma once
// A Queue: a small list object made through a context, in order of arrival,
// front first. `getData` gives the list itself (not a copy).
#include "common/objects/context.h"

#include <deque>
#include <memory>

namespace nimbo {

class Queue : public BaseObject {
  public:
    using Item = std::shared_ptr<BaseObject>;

    Queue();
    // Appends the item at the rear.
    void push(Item item);
    // Removes and returns the front; null when empty.
    Item pop();
    Item getFront() const { return mItems.empty() ? nullptr : mItems.front(); }
    Item getRear() const { return mItems.empty() ? nullptr : mItems.back(); }
    std::size_t getLength() const { return mItems.size(); }
    // Items are released after the list is empty (their ends may look at it).
    void clear() { std::deque<Item>().swap(mItems); }
    std::deque<Item>& getData() { return mItems; }

  private:
    std::deque<Item> mItems;
};

inline const FactoryMethod<Queue> newQueue{"newQueue"};

} // namespace nimbo
