/*
 * Keeps shared items in arrival order until they are popped or the queue is destroyed, after which
 * push silently drops its item.
 */
#include "common/objects/queue.h"

#include "common/objects/contextMgr.h"

namespace nimbo {

Queue::Queue() {
    getClassName.override([](const auto&) { return std::string("queue"); });
    destroy.override([this](const Op<void()>::Super& super) {
        super();
        clear();
    });
}

void Queue::push(Item item) {
    if (!destroyed()) mItems.push_back(std::move(item));
}

Queue::Item Queue::pop() {
    if (mItems.empty()) return nullptr;
    // Moving the pointer out first keeps the item alive when pop_front destroys its slot.
    Item front = std::move(mItems.front());
    mItems.pop_front();
    return front;
}

NIMBO_MODULE("common.objects.queue") {
    contextMgr.registerFactoryMethod(newQueue, [](Context&) { return std::make_shared<Queue>(); });
}

} // namespace nimbo
