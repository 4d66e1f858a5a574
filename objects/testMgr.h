#pragma once
// The test hooks: the screens and questions publish which screen is up, which
// object leaves the current menu screen, and which touches would pass or fail
// the current question. The hooks only keep what they are told; the
// automatic player reads them every frame. They run in every build.
#include "common/objects/context.h"
#include "engine/geometry.h"

#include <memory>
#include <optional>
#include <vector>

namespace nimbo {

// One entry of a pass or fail list: what the automatic player would do. The
// player tells the forms apart in this order: hold, then move or moveLoc,
// then nothing, then drag, then click, otherwise the object.
struct TestCondition {
    struct Drag {
        std::shared_ptr<BaseObject> object;
        double x = 0, y = 0;
    };
    std::shared_ptr<BaseObject> object;  // touch it: press at its place and release
    std::optional<engine::Vec2> click;   // touch this world point
    std::shared_ptr<BaseObject> hold;    // press on it while this entry stays listed
    std::optional<Drag> drag;            // press on the object, move to the point, release
    std::shared_ptr<BaseObject> move;    // move the pointer onto it without touching
    std::optional<engine::Vec2> moveLoc; // move the pointer to the point without touching
    bool nothing = false;                // do nothing (an absent argument)

    static TestCondition touch(std::shared_ptr<BaseObject> object);
    static TestCondition clickAt(double x, double y);
    static TestCondition holdOn(std::shared_ptr<BaseObject> object);
    static TestCondition dragTo(std::shared_ptr<BaseObject> object, double x, double y);
    static TestCondition moveOnto(std::shared_ptr<BaseObject> object);
    static TestCondition moveTo(double x, double y);
    static TestCondition doNothing();
};

// A published list; its entries keep their identity (a hold lasts while its
// very entry stays in the current list).
using TestConditions = std::vector<std::shared_ptr<const TestCondition>>;

class TestMgr {
  public:
    // Screen-state ids.
    static constexpr int SCREEN_MENU_MAIN = 0;
    static constexpr int SCREEN_MENU_INFO = 1;
    static constexpr int SCREEN_MENU_CHECKPOINT = 2;
    static constexpr int SCREEN_MENU_FAIL = 3;
    static constexpr int SCREEN_QUESTION_PASS = 4;
    static constexpr int SCREEN_QUESTION_FAIL = 5;

    // Publishes the screen state; it stays until the next call (absent at first).
    void setScreenState(int state) { mScreenState = state; }
    std::optional<int> getScreenState() const { return mScreenState; }

    // Publishes the object whose touch leaves the current menu screen; no
    // argument (or null) clears it.
    void setContinue(std::shared_ptr<BaseObject> object = nullptr) {
        mContinue = std::move(object);
    }
    std::shared_ptr<BaseObject> getContinueObject() const { return mContinue; }

    // Replaces the pass (fail) list by the arguments in order. Every argument
    // position counts: an absent one (a null object, std::nullopt) becomes
    // {nothing = true}; no arguments give an empty list. Arguments are
    // objects (touch them) or TestConditions.
    template <typename... A> void setPass(const A&... conditions) {
        setPassList({entry(conditions)...});
    }
    template <typename... A> void setFail(const A&... conditions) {
        setFailList({entry(conditions)...});
    }
    void setPassList(std::vector<TestCondition> conditions);
    void setFailList(std::vector<TestCondition> conditions);
    // The current list itself: the same list object until the next set.
    std::shared_ptr<const TestConditions> getPassConditions() const { return mPass; }
    std::shared_ptr<const TestConditions> getFailConditions() const { return mFail; }

    // Makes the automatic player with newTestAi of the context and holds it
    // for the rest of the run.
    void startAi(Context& context);
    std::shared_ptr<BaseObject> getAi() const { return mAi; }

    // Back to the state at start-up (tests).
    void reset();

  private:
    static TestCondition entry(const TestCondition& condition) { return condition; }
    static TestCondition entry(std::nullopt_t) { return TestCondition::doNothing(); }
    static TestCondition entry(std::nullptr_t) { return TestCondition::doNothing(); }
    template <typename T> static TestCondition entry(const std::optional<T>& condition) {
        return condition ? entry(*condition) : TestCondition::doNothing();
    }
    template <typename T> static TestCondition entry(const std::shared_ptr<T>& object) {
        return object ? TestCondition::touch(object) : TestCondition::doNothing();
    }

    std::optional<int> mScreenState;
    std::shared_ptr<BaseObject> mContinue;
    std::shared_ptr<const TestConditions> mPass = std::make_shared<const TestConditions>();
    std::shared_ptr<const TestConditions> mFail = std::make_shared<const TestConditions>();
    std::shared_ptr<BaseObject> mAi;
};

TestMgr& testMgrInstance();
inline TestMgr& testMgr = testMgrInstance();

// The automatic player's factory (registered by its own module).
inline const FactoryMethod<BaseObject> newTestAi{"newTestAi"};

} // namespace nimbo
