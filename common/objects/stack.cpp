/*
 * Keeps shared items in a deque whose front is the top, so a search from the beginning meets the
 * newest item first. Destroying the stack empties it, and later pushes are ignored.
 */
#include "common/objects/stack.h"

#include "common/objects/contextMgr.h"

#include <algorithm>

namespace nimbo {

Stack::Stack() {
    getClassName.override([](const auto&) { return std::string("stack"); });
    destroy.override([this](const Op<void()>::Super& super) {
        super();
        clear();
    });
}

void Stack::push(Item item) {
    if (!destroyed()) mItems.push_front(std::move(item));
}

Stack::Item Stack::pop() {
    if (mItems.empty()) return nullptr;
    // Moved out before its slot goes, so ownership passes to the caller.
    Item top = std::move(mItems.front());
    mItems.pop_front();
    return top;
}

void Stack::remove(const Item& item) {
    auto found = std::find(mItems.begin(), mItems.end(), item);
    if (found != mItems.end()) mItems.erase(found);
}

NIMBO_MODULE("common.objects.stack") {
    contextMgr.registerFactoryMethod(newStack, [](Context&) { return std::make_shared<Stack>(); });
}

} // namespace nimbo
