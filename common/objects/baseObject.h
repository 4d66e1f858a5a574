#pragma once
// The decoration every object carries: overridable operations reached through
// `super`, the touch flags that touch routing reads, a class label and an end
// (`destroy`) that clears the object's state and callbacks. A destroyed object
// is inert: its operations do nothing and return empty values.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace nimbo {

class BaseObject;

namespace detail {
// The part of every operation slot that an object's end clears.
struct OpSlot {
    virtual ~OpSlot() = default;
    virtual void clear() = 0;
};
bool ownerDestroyed(const BaseObject* owner);
void registerSlot(BaseObject* owner, OpSlot* slot);
} // namespace detail

template <typename Sig> class Op;

// An overridable operation: a small callable slot of an object. `override`
// assigns a new function over the one in place and hands it that replaced
// function as `super`; successive overrides form a chain. Calling an empty
// slot (none assigned, or the object destroyed) does nothing and returns R{}.
// A slot may be cleared or overridden while its function runs: the running
// function stays alive until it returns.
template <typename R, typename... Args> class Op<R(Args...)> final : public detail::OpSlot {
  public:
    using Fn = std::function<R(Args...)>;

    // The replaced function, called with the same arguments; empty when there
    // was none, and then calling it returns R{}.
    class Super {
      public:
        explicit Super(std::shared_ptr<const Fn> fn) : mFn(std::move(fn)) {}
        R operator()(Args... args) const {
            if (!mFn || !*mFn) return R();
            return (*mFn)(std::forward<Args>(args)...);
        }
        explicit operator bool() const { return mFn && *mFn; }

      private:
        std::shared_ptr<const Fn> mFn;
    };
    using Override = std::function<R(const Super& super, Args...)>;

    // A slot of `owner` (cleared by its end), with an optional first function.
    explicit Op(BaseObject* owner, Fn fn = nullptr) : mOwner(owner) {
        detail::registerSlot(owner, this);
        if (fn) mFn = std::make_shared<const Fn>(std::move(fn));
    }
    Op(const Op&) = delete;
    Op& operator=(const Op&) = delete;

    R operator()(Args... args) const {
        std::shared_ptr<const Fn> fn = mFn; // kept alive even if the slot changes meanwhile
        if (!fn) return R();
        return (*fn)(std::forward<Args>(args)...);
    }
    explicit operator bool() const { return mFn != nullptr; }

    // Assigns `f` over the function in place, which `f` reaches as `super`.
    // Ignored on a destroyed object.
    void override(Override f) {
        if (!f || detail::ownerDestroyed(mOwner)) return;
        Super super(mFn);
        mFn = std::make_shared<const Fn>(
            [super = std::move(super), f = std::move(f)](Args... args) -> R {
                return f(super, std::forward<Args>(args)...);
            });
    }
    // Assigns a function that does not reach the replaced one (a hook such as
    // `onTouchDown`). Ignored on a destroyed object.
    Op& operator=(Fn f) {
        if (detail::ownerDestroyed(mOwner)) return *this;
        mFn = f ? std::make_shared<const Fn>(std::move(f)) : nullptr;
        return *this;
    }
    void clear() override { mFn = nullptr; }

  private:
    BaseObject* mOwner;
    std::shared_ptr<const Fn> mFn;
};

class Context;

class BaseObject : public std::enable_shared_from_this<BaseObject> {
    // First member: the slots below register here as they are built.
    std::vector<detail::OpSlot*> mSlots;

  public:
    BaseObject();
    virtual ~BaseObject();
    BaseObject(const BaseObject&) = delete;
    BaseObject& operator=(const BaseObject&) = delete;

    // The class label: "undefined" unless a type overrides it (a Context has
    // none of its own). Every object type overrides it with its own label.
    Op<std::string()> getClassName{this, [] { return std::string("undefined"); }};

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
