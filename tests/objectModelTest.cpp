// Contexts, factories, the BaseObject decoration and its super chain, the
// event publisher, list objects and the sandbox.
#include "common/objects/eventPublisher.h"
#include "common/objects/fsm.h"
#include "common/objects/queue.h"
#include "common/objects/sandbox.h"
#include "common/objects/stack.h"
#include "tests/objectsFixture.h"
#include "tests/testSupport.h"

#include <string>
#include <vector>

namespace objectModelTest {

using namespace nimbo;
using testing_support::ObjectsTest;

using Trace = std::vector<std::string>;

// A small object kind of the tests, with its own label and state.
class Widget : public BaseObject {
  public:
    // The trace is kept by reference and must outlive the widget. The class name override ignores
    // super and so replaces the default name entirely.
    explicit Widget(Trace& trace, std::string name) : mTrace(trace), mName(std::move(name)) {
        getClassName.override([](const auto&) { return std::string("widget"); });
        // The name is logged before super runs and cleared after it. Since a destroyed object's
        // operations do nothing, a second destroy does not reach this function and adds no line to
        // the trace.
        destroy.override([this](const Op<void()>::Super& super) {
            mTrace.push_back("destroy " + mName);
            super();
            mName.clear();
        });
    }
    // This is a plain virtual method and not an operation, so it still runs after destroy. By then
    // the name is gone, hence the separate text.
    void stop() override { mTrace.push_back(destroyed() ? "stop (destroyed)" : "stop " + mName); }
    Trace& mTrace;
    std::string mName;
};

// The name given here is what hasFactory looks for and what the error for a context without the
// factory quotes.
inline const FactoryMethod<Widget, Trace&, std::string> newWidget{"newWidget"};

void registerWidget() {
    // Registration reaches only contexts made afterwards, so tests call this before newContext.
    contextMgr.registerFactoryMethod(newWidget, [](Context&, Trace& trace, std::string name) {
        return std::make_shared<Widget>(trace, std::move(name));
    });
}

class ObjectModelTest : public ObjectsTest {
  protected:
    Trace trace; // outlives the objects, which the fixture's end empties
};

TEST_F(ObjectModelTest, ContextOffersOnlyFactoriesRegisteredBeforeIt) {
    auto before = contextMgr.newContext();
    registerWidget();
    auto after = contextMgr.newContext();
    EXPECT_FALSE(before->hasFactory("newWidget"));
    EXPECT_TRUE(after->hasFactory("newWidget"));
    try {
        newWidget(before, trace, "w");
        // Reached only if the call above did not throw, so a missing error fails the test instead
        // of passing silently.
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "attempt to call method 'newWidget' (a nil value)");
    }
    auto widget = newWidget(after, trace, "w");
    EXPECT_TRUE(after->owns(*widget));
    EXPECT_EQ(widget->context(), after.get());
    // Ids follow the order of creation, from 1; the fixture made the first.
    EXPECT_EQ(before->getId(), 2);
    EXPECT_EQ(after->getId(), 3);
    // Until a label is set, the id serves as one, without quotes. A label that was set comes back
    // inside quotes.
    EXPECT_EQ(after->getLabel(), "3");
    after->setLabel("menu");
    EXPECT_EQ(after->getLabel(), "\"menu\"");
}

TEST_F(ObjectModelTest, SuperChainThreeDeepCallsEachReplacedOperationOnceInOrder) {
    auto object = newBaseObject();
    EXPECT_EQ(object->getClassName(), "undefined");
    Trace calls;
    Op<int(int)> op{object.get()};
    // Assignment puts the innermost function in place, and each override then wraps what is
    // already there. For op(1), third passes 1 to second, which passes it to first: 1 + 1 = 2,
    // then 2 * 10 = 20, then 20 + 5 = 25. Each function logs before calling super, so the calls
    // are listed from the outermost inwards.
    op = [&calls](int x) {
        calls.push_back("first");
        return x + 1;
    };
    op.override([&calls](const auto& super, int x) {
        calls.push_back("second");
        return super(x) * 10;
    });
    op.override([&calls](const auto& super, int x) {
        calls.push_back("third");
        return super(x) + 5;
    });
    EXPECT_EQ(op(1), (1 + 1) * 10 + 5);
    EXPECT_EQ(calls, (Trace{"third", "second", "first"}));
    // With nothing in place, super gives an empty result.
    Op<std::string()> name{object.get()};
    name.override([](const auto& super) { return super() + "x"; });
    EXPECT_EQ(name(), "x");
}

// Methods and stateless overrides are shared by every object built the same
// way, yet each call reaches its own object; they chain with function overrides
// in either order, and an object's end clears them.
TEST_F(ObjectModelTest, MethodChainsAreSharedButCallTheirOwnObject) {
    struct Counter : BaseObject {
        int count = 0;
        // The base function captures nothing and reaches its counter through self. That is what
        // lets one function serve many objects without mixing up their counts.
        Op<int(int)> add{
            this, [](BaseObject& self, int n) { return static_cast<Counter&>(self).count += n; }};
    };
    auto build = [](Counter& c) {
        // Three layers go over the base: this one doubles the argument, the next adds 100 and the
        // outermost adds the count. For a.add(1) the base receives 2 and makes the count 2, so the
        // result is 2 + 100 + 2 = 104.
        c.add.overrideMethod(
            [](BaseObject&, const Op<int(int)>::Super& super, int n) { return super(n * 2); });
        c.add.override([](const auto& super, int n) { return super(n) + 100; });
        c.add.overrideMethod([](BaseObject& self, const Op<int(int)>::Super& super, int n) {
            // The inner call gets its own statement because the operands of + may be evaluated in
            // either order, and the count must be read after the base function has changed it.
            int inner = super(n);
            return inner + static_cast<Counter&>(self).count;
        });
    };
    Counter a, b;
    build(a);
    build(b);
    EXPECT_EQ(a.add(1), 2 + 100 + 2); // a.count is 2 once the innermost method ran
    EXPECT_EQ(b.add(5), 10 + 100 + 10);
    EXPECT_EQ(a.count, 2);
    a.destroy();
    EXPECT_FALSE(a.add);
    EXPECT_EQ(a.add(1), 0);
    a.add.overrideMethod([](BaseObject&, const Op<int(int)>::Super&, int) { return 7; });
    EXPECT_EQ(a.add(1), 0); // nothing may be added after destroy
    // The count of b was 10 after its first call, and doubling 1 adds 2, which gives 12 + 100 +
    // 12. Destroying a has left b's chain and count alone.
    EXPECT_EQ(b.add(1), 12 + 100 + 12);
}

TEST_F(ObjectModelTest, DestroyClearsCallbacksToleratesASecondCallAndLeavesTheObjectInert) {
    registerWidget();
    auto ctx = contextMgr.newContext();
    auto widget = newWidget(ctx, trace, "w");
    // A callback holding the object itself: a cycle that destroy breaks.
    std::weak_ptr<Widget> weak = widget;
    widget->onTouchDown = [widget](double, double, int) {};
    widget->setTouchEnabled(false);
    widget->destroy();
    widget->destroy();
    // Compared before the context is emptied below, because that calls stop on the widget again
    // and would add a line.
    EXPECT_EQ(trace, Trace{"destroy w"});
    EXPECT_TRUE(widget->destroyed());
    EXPECT_TRUE(widget->getTouchEnabled()); // flags back to their defaults
    EXPECT_EQ(widget->getClassName(), "");  // inert: operations answer nothing
    widget->getClassName.override([](const auto&) { return std::string("late"); });
    EXPECT_EQ(widget->getClassName(), ""); // nothing may be added after destroy
    ctx->destroyObjects();                 // destroyed again by its context: harmless
    // The test's own references go first. After that only the callback's copy could keep the
    // widget alive, so the weak pointer shows whether destroy dropped it.
    widget.reset();
    ctx.reset();
    EXPECT_TRUE(weak.expired()) << "the callback kept the object alive";
}

TEST_F(ObjectModelTest, EmptyingStopsAndDestroysEverythingInRecordOrder) {
    registerWidget();
    auto ctx = contextMgr.newContext();
    auto a = newWidget(ctx, trace, "a");
    auto b = newWidget(ctx, trace, "b");
    ctx->addObject(a); // held once
    // An object destroyed by hand stays in the context's record, so the count below is still 3: a,
    // b and c, with the second adding of a not counted.
    b->destroy();      // by hand first
    auto c = newWidget(ctx, trace, "c");
    EXPECT_EQ(ctx->objectCount(), 3u);
    trace.clear();
    ctx->destroyObjects();
    // Each object is stopped and then destroyed before the next one's turn. For b, stop still runs
    // but its second destroy logs nothing.
    EXPECT_EQ(trace, (Trace{"stop a", "destroy a", "stop (destroyed)", "stop c", "destroy c"}));
    EXPECT_EQ(ctx->objectCount(), 0u);
    // The context stays usable.
    auto d = newWidget(ctx, trace, "d");
    EXPECT_EQ(ctx->objectCount(), 1u);
}

TEST_F(ObjectModelTest, EmptyingAContextFromInsideItsOwnThread) {
    auto fsm = newFsm(*context);
    auto state = newState(*context);
    state->script([&] {
        trace.push_back("before");
        context->destroyObjects(); // stops this very Fsm, its thread and this state
        trace.push_back("after, to the next yield");
        safe::yield();
        trace.push_back("never");
    });
    fsm->start(state);
    std::weak_ptr<Fsm> weakFsm = fsm;
    std::weak_ptr<Thread> weakThread = fsm->getThread();
    // With the local references gone, the weak pointers tell whether the Fsm or its thread is
    // still held elsewhere. The script has to survive its own state being destroyed: it runs on to
    // the yield and is not resumed from there.
    fsm.reset();
    state.reset();
    frames(3);
    EXPECT_EQ(trace, (Trace{"before", "after, to the next yield"}));
    EXPECT_TRUE(weakFsm.expired());
    EXPECT_TRUE(weakThread.expired());
    EXPECT_EQ(Thread::liveCount(), 0u);
}

TEST_F(ObjectModelTest, ResourceCacheIsPerContextAndKey) {
    auto other = contextMgr.newContext();
    int made = 0;
    auto make = [&made] { return std::make_shared<int>(++made); };
    auto first = context->loadCached<int>("tex.png", "texture", "tex.png", make);
    EXPECT_EQ(context->loadCached<int>("tex.png", "texture", "tex.png", make), first);
    // The first value is still held here, so a newly made one cannot have the same address, and
    // comparing pointers is enough to tell them apart. The three makes are one for this context,
    // one for the other and one after destroyResources.
    EXPECT_NE(other->loadCached<int>("tex.png", "texture", "tex.png", make), first);
    context->destroyResources();
    EXPECT_NE(context->loadCached<int>("tex.png", "texture", "tex.png", make), first);
    EXPECT_EQ(made, 3);
    // A value that comes back absent is not kept: the next call tries again.
    int tries = 0;
    // The comma counts the attempt and then returns an empty pointer.
    auto none = [&tries] { return ++tries, std::shared_ptr<int>(); };
    context->loadCached<int>("gone", "texture", "gone", none);
    context->loadCached<int>("gone", "texture", "gone", none);
    EXPECT_EQ(tries, 2);
}

TEST_F(ObjectModelTest, ReportAndCollectLines) {
    testing_support::LogCapture log;
    context->addObject(newBaseObject());
    context->loadCached<int>("k", "texture", "k", [] { return std::make_shared<int>(1); });
    context->report();
    contextMgr.collect();
    const Trace expected = {std::string(64, '='), "Report for context id 1 \"test\"",
                            "Resources: 1", "Objects: 1"};
    // Stops the test if there are too few lines, which keeps the range of four below within the
    // log. Later lines are not compared.
    ASSERT_GE(log.lines().size(), expected.size());
    EXPECT_EQ(Trace(log.lines().begin(), log.lines().begin() + 4), expected);
}

TEST_F(ObjectModelTest, EventPublisherOrderRemovalAndDestroy) {
    struct Publisher : BaseObject, EventPublisher<int> {
        Publisher() : EventPublisher(this) {}
    };
    auto publisher = std::make_shared<Publisher>();
    // A listener made apart from the publisher can be added under several events and later removed
    // by this same handle.
    auto shared =
        Publisher::makeListener([this](int v) { trace.push_back("s" + std::to_string(v)); });
    publisher->addListener(1, shared);
    publisher->addListener(2, shared);
    publisher->addListener(1, [this](int v) { trace.push_back("t" + std::to_string(v)); });
    publisher->addListener(1, Publisher::Function()); // not a function: skipped
    publisher->publish(1, 7);
    publisher->publish(3, 0); // no listener: nothing
    EXPECT_EQ(trace, (Trace{"s7", "t7"}));
    // The registration under event 1 goes and the one under event 2 stays, so publishing 1 reaches
    // only the second listener and publishing 2 still reaches this one.
    publisher->removeListener(shared); // only the first of the two
    trace.clear();
    publisher->publish(1, 1);
    publisher->publish(2, 2);
    EXPECT_EQ(trace, (Trace{"t1", "s2"}));
    publisher->destroy();
    EXPECT_EQ(publisher->listenerCount(), 0u);
}

TEST_F(ObjectModelTest, StackAndQueueOrder) {
    auto stack = newStack(*context);
    auto queue = newQueue(*context);
    std::vector<std::shared_ptr<BaseObject>> items = {newBaseObject(), newBaseObject(),
                                                      newBaseObject()};
    for (const auto& item : items) {
        stack->push(item);
        queue->push(item);
    }
    EXPECT_EQ(std::vector(stack->getData().begin(), stack->getData().end()),
              (std::vector{items[2], items[1], items[0]}));
    EXPECT_EQ(std::vector(queue->getData().begin(), queue->getData().end()), items);
    EXPECT_EQ(queue->getFront(), items[0]);
    EXPECT_EQ(queue->getRear(), items[2]);
    // Taking out the middle item leaves the other two in order, and one more pop on the empty
    // stack gives null. The queue keeps its own list and still has all three.
    stack->remove(items[1]);
    EXPECT_EQ(stack->pop(), items[2]);
    EXPECT_EQ(stack->pop(), items[0]);
    EXPECT_EQ(stack->pop(), nullptr);
    EXPECT_EQ(stack->getClassName(), "stack");
    EXPECT_EQ(queue->getClassName(), "queue");
    EXPECT_EQ(queue->pop(), items[0]);
    EXPECT_EQ(queue->getLength(), 2u);
}

// An item released by `clear` finds the list already empty.
TEST_F(ObjectModelTest, StackAndQueueClearReleaseItemsAfterTheListIsEmpty) {
    struct Watcher : BaseObject {
        std::function<void()> atEnd;
        // Calls atEnd without checking it, so it must be set before the last reference goes: an
        // empty std::function would throw, and leaving a destructor that way ends the program.
        ~Watcher() override { atEnd(); }
    };
    auto stack = newStack(*context);
    auto queue = newQueue(*context);
    std::vector<std::size_t> lengthsSeen;
    for (int i = 0; i < 3; ++i) {
        auto watcher = std::make_shared<Watcher>();
        watcher->atEnd = [&] { lengthsSeen.push_back(stack->getLength() + queue->getLength()); };
        stack->push(watcher);
        queue->push(watcher);
    }
    stack->clear();
    EXPECT_TRUE(lengthsSeen.empty()); // still held by the queue
    queue->clear();
    // Each item's destructor must see a total length of 0. Had the queue released items while
    // still listing them, larger numbers would appear here.
    EXPECT_EQ(lengthsSeen, (std::vector<std::size_t>{0, 0, 0}));
}

NIMBO_SCRIPT("tests/sandboxScript") {
    sandbox.setKey("answer", 42);
    sandbox.setKey("argCount", int(args.size()));
}

TEST_F(ObjectModelTest, SandboxNamesAndScriptRegistry) {
    globalNames()["answer"] = 1;
    // The values are held as std::any, where a bare literal would be stored as a const char
    // pointer and not be found as a std::string.
    globalNames()["shared"] = std::string("global");
    auto sandbox = newSandbox(*context);
    EXPECT_EQ(sandbox->getClassName(), "sandbox");
    sandbox->dofile("tests/sandboxScript", {1, 2});
    EXPECT_EQ(sandbox->get<int>("answer"), 42);
    EXPECT_EQ(std::any_cast<int>(globalNames()["answer"]), 1); // the global is unchanged
    EXPECT_EQ(sandbox->get<std::string>("shared"), "global");  // read through to the global
    EXPECT_EQ(sandbox->get<int>("argCount"), 2);
    try {
        sandbox->dofile("scenes/menus/noSuchScreen");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "file not found \"scenes/menus/noSuchScreen\"");
    }
    EXPECT_THROW(affirmScript("scenes/menus/noSuchScreen"), Error);
    // The global names outlive the test, so they are emptied to keep these entries from later
    // tests.
    globalNames().clear();
}

TEST_F(ObjectModelTest, ListenersChangedDuringPublishTakeEffectNextTime) {
    struct Publisher : BaseObject, EventPublisher<> {
        Publisher() : EventPublisher(this) {}
    };
    auto publisher = std::make_shared<Publisher>();
    Publisher::Listener self;
    // The handle is known only once addListener returns, so the function captures it by reference
    // and reads it when called. The first publish logs just the removal, since the listener added
    // meanwhile is not called; the second reaches only the new one.
    self = publisher->addListener(1, [this, &publisher, &self] {
        trace.push_back("removes itself and adds another");
        publisher->removeListener(self);
        publisher->addListener(1, [this] { trace.push_back("added"); });
    });
    publisher->publish(1);
    publisher->publish(1);
    EXPECT_EQ(trace, (Trace{"removes itself and adds another", "added"}));
}

} // namespace objectModelTest
