#pragma once
// The decoration every object carries: overridable operations reached through
// `super`, the touch flags that touch routing reads, a class label and an end
// (`destroy`) that clears the object's state and callbacks. A destroyed object
// is inert: its operations do nothing and return empty values.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace nimbo {

class BaseObject;

namespace detail {
// The part of every operation slot that an object's end clears. The slots of
// an object form a list in the order they were made (nothing allocated).
struct OpSlot {
    virtual ~OpSlot() = default;
    virtual void clear() = 0;
    OpSlot* nextSlot = nullptr;
};
bool ownerDestroyed(const BaseObject* owner);
void registerSlot(BaseObject* owner, OpSlot* slot);

// A function held by a slot, shared by the slot and the calls running it.
template <typename R, typename... Args> struct OpNode {
    virtual ~OpNode() = default;
    virtual R call(Args... args) const = 0;
};
template <typename T> struct IsStdFunction : std::false_type {};
template <typename S> struct IsStdFunction<std::function<S>> : std::true_type {};
// Whether a callable can be empty (a std::function or a pointer), so that
// assigning it empty clears the slot.
template <typename F>
inline constexpr bool kNullable = IsStdFunction<F>::value || std::is_pointer_v<F>;
} // namespace detail

template <typename Sig> class Op;

// An overridable operation: a small callable slot of an object. `override`
// assigns a new function over the one in place and hands it that replaced
// function as `super`; successive overrides form a chain. Calling an empty
// slot (none assigned, or the object destroyed) does nothing and returns R{}.
// A slot may be cleared or overridden while its function runs: the running
// function stays alive until it returns.
//
// A function is held in one shared allocation of its own type (no extra
// std::function); a method (a plain function of the owner, see `method`)
// takes none, so the operations an object kind does not change cost nothing.
template <typename R, typename... Args> class Op<R(Args...)> final : public detail::OpSlot {
    using Node = detail::OpNode<R, Args...>;

  public:
    using Fn = std::function<R(Args...)>;
    // A function of the owning object without state of its own: one pointer,
    // shared by every object that uses it.
    using Method = R (*)(BaseObject& owner, Args...);

  private:
    struct Chain;
    // What a slot holds: a shared node, a method of the owner, a chain of
    // method overrides, or nothing.
    struct Target {
        std::shared_ptr<const Node> node;
        Method method = nullptr;
        const Chain* chain = nullptr;
        BaseObject* owner = nullptr;
        explicit operator bool() const { return node || method || chain; }
        R operator()(Args... args) const {
            if (method) return method(*owner, std::forward<Args>(args)...);
            if (chain) return chain->call(owner, std::forward<Args>(args)...);
            if (node) return node->call(std::forward<Args>(args)...);
            return R();
        }
    };

  public:
    // The replaced function, called with the same arguments; empty when there
    // was none, and then calling it returns R{}.
    class Super {
      public:
        explicit Super(Target target) : mTarget(std::move(target)) {}
        R operator()(Args... args) const { return mTarget(std::forward<Args>(args)...); }
        explicit operator bool() const { return bool(mTarget); }

      private:
        Target mTarget;
    };
    using Override = std::function<R(const Super& super, Args...)>;
    // An override without state of its own: a plain function of the owner
    // and the replaced function (see `overrideMethod`).
    using Step = R (*)(BaseObject& owner, const Super& super, Args...);

    // A slot of `owner` (cleared by its end), empty or with a first method.
    explicit Op(BaseObject* owner, Method method = nullptr) {
        mTarget.owner = owner;
        mTarget.method = method;
        detail::registerSlot(owner, this);
    }
    Op(const Op&) = delete;
    Op& operator=(const Op&) = delete;

    R operator()(Args... args) const {
        if (mTarget.method) return mTarget.method(*mTarget.owner, std::forward<Args>(args)...);
        if (mTarget.chain) return mTarget.chain->call(mTarget.owner, std::forward<Args>(args)...);
        std::shared_ptr<const Node> node =
            mTarget.node; // kept alive even if the slot changes meanwhile
        if (!node) return R();
        return node->call(std::forward<Args>(args)...);
    }
    explicit operator bool() const { return bool(mTarget); }

    // Assigns `f` (called as f(super, args...)) over the function in place,
    // which `f` reaches as `super`. Ignored on a destroyed object and for an
    // empty `f`.
    template <typename F> void override(F f) {
        if constexpr (detail::kNullable<F>)
            if (!f) return;
        if (detail::ownerDestroyed(mTarget.owner)) return;
        struct Chained final : Node {
            Chained(Super s, F fn) : super(std::move(s)), f(std::move(fn)) {}
            R call(Args... args) const override { return f(super, std::forward<Args>(args)...); }
            Super super;
            F f;
        };
        auto node = std::make_shared<const Chained>(Super(mTarget), std::move(f));
        mTarget.method = nullptr;
        mTarget.chain = nullptr;
        mTarget.node = std::move(node);
    }
    // The same for a step without state: over a method or other steps,
    // nothing is allocated, as every object built the same way shares one
    // chain (kept for the run). Ignored on a destroyed object.
    void overrideMethod(Step step) {
        if (!step || detail::ownerDestroyed(mTarget.owner)) return;
        if (mTarget.node) {
            override([step, owner = mTarget.owner](const Super& super, Args... args) -> R {
                return step(*owner, super, std::forward<Args>(args)...);
            });
            return;
        }
        mTarget.chain = Chain::intern(step, mTarget.method, mTarget.chain);
        mTarget.method = nullptr;
    }
    // Assigns a function that does not reach the replaced one (a hook such as
    // `onTouchDown`); an empty one clears the slot. Ignored on a destroyed object.
    template <typename F>
    requires std::is_invocable_r_v<R, F&, Args...> Op& operator=(F f) {
        if (detail::ownerDestroyed(mTarget.owner)) return *this;
        if constexpr (detail::kNullable<F>)
            if (!f) {
                clear();
                return *this;
            }
        struct Plain final : Node {
            explicit Plain(F fn) : f(std::move(fn)) {}
            R call(Args... args) const override { return f(std::forward<Args>(args)...); }
            F f;
        };
        mTarget.method = nullptr;
        mTarget.node = std::make_shared<const Plain>(std::move(f));
        return *this;
    }
    Op& operator=(std::nullptr_t) {
        if (!detail::ownerDestroyed(mTarget.owner)) clear();
        return *this;
    }
    // Assigns a method of the owner: nothing is allocated. Ignored on a
    // destroyed object.
    void method(Method m) {
        if (detail::ownerDestroyed(mTarget.owner)) return;
        mTarget.node = nullptr;
        mTarget.chain = nullptr;
        mTarget.method = m;
    }
    void clear() override {
        mTarget.method = nullptr;
        mTarget.chain = nullptr;
        mTarget.node = nullptr;
    }

  private:
    // A step over a method or an earlier chain; one of each is made, ever.
    struct Chain {
        Step step;
        Method superMethod;
        const Chain* superChain;
        R call(BaseObject* owner, Args... args) const {
            Target super;
            super.method = superMethod;
            super.chain = superChain;
            super.owner = owner;
            return step(*owner, Super(std::move(super)), std::forward<Args>(args)...);
        }
        static const Chain* intern(Step step, Method superMethod, const Chain* superChain) {
            using Key = std::tuple<std::uintptr_t, std::uintptr_t, std::uintptr_t>;
            const Key key{reinterpret_cast<std::uintptr_t>(step),
                          reinterpret_cast<std::uintptr_t>(superMethod),
                          reinterpret_cast<std::uintptr_t>(superChain)};
            // Objects are built the same way by the thousand: the last chains
            // found are kept in front of the table, one place per key.
            static const Chain* recent[32] = {};
            const std::uintptr_t place = (std::get<0>(key) >> 4) * 31 +
                                         (std::get<1>(key) >> 4) * 17 + (std::get<2>(key) >> 4);
            const Chain*& hit = recent[place % 32];
            if (hit && hit->step == step && hit->superMethod == superMethod &&
                hit->superChain == superChain)
                return hit;
            static std::map<Key, std::unique_ptr<const Chain>> chains;
            auto& chain = chains[key];
            if (!chain) chain.reset(new Chain{step, superMethod, superChain});
            hit = chain.get();
            return hit;
        }
    };

    Target mTarget;
};

class Context;

class BaseObject : public std::enable_shared_from_this<BaseObject> {
    // First members: the slots below register here as they are built.
    detail::OpSlot* mFirstSlot = nullptr;
    detail::OpSlot* mLastSlot = nullptr;

  public:
    BaseObject();
    virtual ~BaseObject();
    BaseObject(const BaseObject&) = delete;
    BaseObject& operator=(const BaseObject&) = delete;

    // The class label: "undefined" unless a type overrides it (a Context has
    // none of its own). Every object type overrides it with its own label.
    Op<std::string()> getClassName{this, [](BaseObject&) { return std::string("undefined"); }};

    // The object's end. Each decoration overrides it, calls `super` and then
    // clears its own state; the end of the chain (the BaseObject's own) logs,
    // tells the destroy observer, resets the touch flags and clears every
    // operation slot, which breaks reference cycles through callbacks. A
    // second call does nothing.
    Op<void()> destroy{this};

    // Stops what the object runs (a coroutine, an action, a sound); emptying
    // its context calls it just before `destroy`. Does nothing by default.
    virtual void stop() {}

    // Whether touch routing may call the object's touch hooks. Default true.
    bool getTouchEnabled() const { return mTouchEnabled; }
    void setTouchEnabled(bool enabled);
    // Whether the object shares a touch instead of capturing it. Default false.
    bool getShareTouch() const { return mShareTouch; }
    void setShareTouch(bool share);
    // Whether the object may take a touch while it holds another. Default false.
    bool getMultiTouchEnabled() const { return mMultiTouchEnabled; }
    void setMultiTouchEnabled(bool enabled);

    // Touch routing: a handler answers how it took a touch (0 not at all,
    // TOUCH_CAPTURE 1, TOUCH_SHARE 2); a hook is told of it. Arguments are the
    // window position and the finger index. All empty until assigned.
    Op<int(double x, double y, int index)> handleTouchDown{this};
    Op<int(double x, double y, int index)> handleTouchMove{this};
    Op<int(double x, double y, int index)> handleTouchUp{this};
    Op<void(double x, double y, int index)> onTouchDown{this};
    Op<void(double x, double y, int index)> onTouchMove{this};
    Op<void(double x, double y, int index)> onTouchUp{this};

    // True once `destroy` has run.
    bool destroyed() const { return mDestroyed; }
    // The text form shown in logs: the class label and the address.
    std::string toString() const;

    // The context the object was made through (null for one made without).
    Context* context() const { return mContext; }

    // Observers that the navigation manager sets: told of every object made
    // through a context factory (after its construction) and of every object's
    // end. Empty functions remove them.
    using Observer = std::function<void(BaseObject&)>;
    static void setCreatedObserver(Observer observer);
    static void setDestroyedObserver(Observer observer);
    // Tells the created observer about a new object (factories do this).
    static void notifyCreated(BaseObject& object);

  private:
    friend class Context;
    friend void detail::registerSlot(BaseObject*, detail::OpSlot*);
    friend bool detail::ownerDestroyed(const BaseObject*);
    void endBaseObject();

    Context* mContext = nullptr;
    bool mTouchEnabled = true;
    bool mShareTouch = false;
    bool mMultiTouchEnabled = false;
    bool mDestroyed = false;
};

// A new plain BaseObject, not recorded by any context.
std::shared_ptr<BaseObject> newBaseObject();

} // namespace nimbo
