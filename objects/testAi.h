#pragma once
// The automatic player of the TEST_AI mode. It knows nothing of the game's
// screens: every frame it reads the test hooks that screens and questions
// publish (testMgr), glides the test overlay's pointer to the target and
// injects touches into the same road that real touches take.
#include "common/objects/baseObject.h"
#include "common/objects/context.h"
#include "engine/action.h"
#include "engine/geometry.h"
#include "engine/inputTouch.h"
#include "objects/testMgr.h"

#include <memory>

namespace nimbo {

class Fsm;
class Layer;
class Prop;
class State;

class TestAi : public BaseObject {
  public:
    // Needs the global test overlay (its pointer); starts idle at once.
    explicit TestAi(Context& context);
    ~TestAi() override;

    void stop() override;

    // How long the pointer takes over `distance` units: 0.15 s per 400
    // units, at least 0.05 s.
    static double glideTime(double distance);

    // What newTestAi makes.
    static std::shared_ptr<BaseObject> create(Context& context);

  private:
    using Item = std::shared_ptr<const TestCondition>;

    void idle();
    void clickObject(const std::shared_ptr<BaseObject>& object);
    void clickPoint(const Item& item);
    void holdObject(const Item& item, bool fromPass);
    void dragObject(const Item& item);
    void move(const Item& item);

    // Starts the pointer's linear glide to a world point of its layer.
    std::shared_ptr<engine::Action> glide(engine::Vec2 to);
    // Glides to the object's target, re-aiming while it moves; returns the
    // window point of the pointer's final place, through the object's layer.
    engine::Vec2 glideToObject(const std::shared_ptr<BaseObject>& object);
    // The object's world location, or the origin when it has none.
    static engine::Vec2 targetOf(const std::shared_ptr<BaseObject>& object);
    // The object's own layer, or the pointer's.
    std::shared_ptr<Layer> layerOf(const std::shared_ptr<BaseObject>& object) const;
    void touch(engine::TouchPhase phase, engine::Vec2 window);
    void pressedLook();
    void releasedLook();
    static void clearHooks();
    static bool listed(const Item& item, bool fromPass);

    std::shared_ptr<Prop> mPointer;
    std::shared_ptr<Fsm> mFsm;
    std::shared_ptr<State> mIdle, mClickObject, mClickPoint, mHold, mDrag, mMove;
};

} // namespace nimbo
