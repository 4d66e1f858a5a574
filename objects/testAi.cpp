/*
 * Plays the game by itself through a state machine whose idle script polls testMgr once a frame
 * and hands a target to one of five action scripts. An action glides the overlay's pointer and,
 * except for a plain move, sends touches to touchMgr in window coordinates; it then returns to
 * idle. World points become window points through a layer, the target's own where it has one. The
 * hooks in testMgr are the shared state: an action resets them so that idle does not act on the
 * same ones again, and a hold also reads them to know when to press and release.
 */
#include "objects/testAi.h"

#include "common/libs/util.h"
#include "common/objects/contextMgr.h"
#include "common/objects/fsm.h"
#include "common/objects/prop.h"
#include "common/objects/state.h"
#include "common/objects/touchMgr.h"
#include "objects/testHud.h"

#include <algorithm>
#include <cmath>

namespace nimbo {

namespace {

// The target is compared with the aimed one on every 61st frame of a glide.
constexpr int kReaimFrames = 61;
// How long a click keeps the finger down.
constexpr double kClickSeconds = 0.2;

// The cast needs the exact stored type: a wrong type or a missing argument throws. The values
// handed to goTo must therefore match what each state's lambda asks for, down to the pointer type.
template <typename T> T arg(const ScriptArgs& args, std::size_t i) {
    return std::any_cast<T>(args.at(i));
}

// Exact comparison, so even the smallest drift of a target counts as movement.
bool sameTarget(engine::Vec2 a, engine::Vec2 b) {
    return a.x == b.x && a.y == b.y;
}

// A null action counts as finished, so loops waiting on a glide end at once when there is none.
bool busy(const std::shared_ptr<engine::Action>& action) {
    return action && action->isActive() && !action->isDone();
}

} // namespace

// The floor applies below about 133 units: 800 units take 0.3 s, while 100 would give 0.0375 s and
// are raised to 0.05 s.
double TestAi::glideTime(double distance) {
    return std::max(0.15 * distance / 400, 0.05);
}

TestAi::TestAi(Context& context) {
    util::validate{testHud};
    mPointer = testHud->getPointer();
    getClassName.override([](const auto&) { return std::string("test ai"); });
    // Stopping the machine comes before dropping the states, since their scripts capture this
    // object by raw pointer.
    destroy.override([this](const Op<void()>::Super& super) {
        super();
        if (mFsm) mFsm->stop();
        mFsm.reset();
        mIdle = mClickObject = mClickPoint = mHold = mDrag = mMove = nullptr;
    });
    mFsm = std::make_shared<Fsm>(context);
    // Wraps a method as a state script. The destroyed check runs only on entry, not after each
    // yield inside the body.
    auto state = [this](std::function<void(const ScriptArgs&)> body) {
        auto s = std::make_shared<State>();
        s->script([this, body](const ScriptArgs& args) {
            if (!destroyed()) body(args);
        });
        return s;
    };
    mIdle = state([this](const ScriptArgs&) { idle(); });
    mClickObject =
        state([this](const ScriptArgs& a) { clickObject(arg<std::shared_ptr<BaseObject>>(a, 0)); });
    mClickPoint = state([this](const ScriptArgs& a) { clickPoint(arg<Item>(a, 0)); });
    mHold = state([this](const ScriptArgs& a) { holdObject(arg<Item>(a, 0), arg<bool>(a, 1)); });
    mDrag = state([this](const ScriptArgs& a) { dragObject(arg<Item>(a, 0)); });
    mMove = state([this](const ScriptArgs& a) { move(arg<Item>(a, 0)); });
    mFsm->start(mIdle);
}

// The null check covers an object already destroyed, whose machine is gone.
TestAi::~TestAi() {
    if (mFsm) mFsm->stop();
}

void TestAi::stop() {
    if (mFsm) mFsm->stop();
}

void TestAi::idle() {
    for (;;) {
        // Yielding first makes every pass of the loop cost a frame, including those that find
        // nothing to do; otherwise the loop would spin without giving control back.
        util::yieldOrRaise();
        std::optional<int> screen = testMgr.getScreenState();
        if (!screen) continue;
        switch (*screen) {
        case TestMgr::SCREEN_MENU_MAIN:
        case TestMgr::SCREEN_MENU_CHECKPOINT:
        case TestMgr::SCREEN_MENU_FAIL:
            if (auto object = testMgr.getContinueObject()) return mFsm->goTo(mClickObject, object);
            break;
        case TestMgr::SCREEN_QUESTION_PASS:
        case TestMgr::SCREEN_QUESTION_FAIL: {
            bool fromPass = *screen == TestMgr::SCREEN_QUESTION_PASS;
            auto list = fromPass ? testMgr.getPassConditions() : testMgr.getFailConditions();
            if (!list || list->empty()) break;
            // One condition is drawn at random: a list of 3 gives an index from 0 to 2. The empty
            // case has already left the switch, so the upper bound is never -1.
            Item item = (*list)[std::size_t(util::randomInt(0, int(list->size()) - 1))];
            // The order of these tests decides when a condition has several fields set: one with
            // both hold and click is held. The plain object click is the fallback.
            if (item->hold) return mFsm->goTo(mHold, item, fromPass);
            if (item->move || item->moveLoc) return mFsm->goTo(mMove, item);
            if (item->nothing) {
                clearHooks();
                break;
            }
            if (item->drag) return mFsm->goTo(mDrag, item);
            if (item->click) return mFsm->goTo(mClickPoint, item);
            return mFsm->goTo(mClickObject, item->object);
        }
        default:
            break;
        }
    }
}

void TestAi::clickObject(const std::shared_ptr<BaseObject>& object) {
    engine::Vec2 window = glideToObject(object);
    // Cleared before the touch, so hooks published in response to the click survive for idle to
    // read.
    clearHooks();
    pressedLook();
    touch(engine::TouchPhase::Down, window);
    util::waitSeconds(kClickSeconds);
    touch(engine::TouchPhase::Up, window);
    releasedLook();
    mFsm->goTo(mIdle);
}

void TestAi::clickPoint(const Item& item) {
    auto glideAction = glide(*item->click);
    while (busy(glideAction))
        util::yieldOrRaise();
    engine::Vec2 window = layerOf(nullptr)->worldToWnd(item->click->x, item->click->y);
    clearHooks();
    pressedLook();
    touch(engine::TouchPhase::Down, window);
    util::waitSeconds(kClickSeconds);
    touch(engine::TouchPhase::Up, window);
    releasedLook();
    mFsm->goTo(mIdle);
}

// Keeps the finger down for as long as the condition stays in the list it was drawn from, so the
// hooks can be cleared only after the release.
void TestAi::holdObject(const Item& item, bool fromPass) {
    engine::Vec2 window = glideToObject(item->hold);
    while (!listed(item, fromPass))
        util::yieldOrRaise();
    pressedLook();
    touch(engine::TouchPhase::Down, window);
    do {
        util::yieldOrRaise();
    } while (listed(item, fromPass));
    touch(engine::TouchPhase::Up, window);
    releasedLook();
    clearHooks();
    mFsm->goTo(mIdle);
}

void TestAi::dragObject(const Item& item) {
    const TestCondition::Drag& drag = *item->drag;
    std::shared_ptr<Layer> layer = layerOf(drag.object);
    engine::Vec2 window = glideToObject(drag.object);
    pressedLook();
    touch(engine::TouchPhase::Down, window);
    auto glideAction = glide({drag.x, drag.y});
    // The body runs before the test, so at least one Move is sent even if the glide is already
    // over.
    do {
        util::yieldOrRaise();
        engine::Vec2 at = mPointer->getLoc();
        touch(engine::TouchPhase::Move, layer->worldToWnd(at.x, at.y));
    } while (busy(glideAction));
    // Releases at the exact drag target, not at the pointer's last sampled place.
    touch(engine::TouchPhase::Up, layer->worldToWnd(drag.x, drag.y));
    releasedLook();
    clearHooks();
    mFsm->goTo(mIdle);
}

void TestAi::move(const Item& item) {
    if (item->move)
        glideToObject(item->move);
    else
        glide(*item->moveLoc); // the pointer goes on gliding while the player is idle again
    clearHooks();
    mFsm->goTo(mIdle);
}

std::shared_ptr<engine::Action> TestAi::glide(engine::Vec2 to) {
    // Starts from wherever the pointer is now, even in mid-glide. From (0, 0) to (300, 400) is 500
    // units, hence 0.1875 s.
    engine::Vec2 from = mPointer->getLoc();
    double distance = std::hypot(to.x - from.x, to.y - from.y);
    return mPointer->seekLoc(to.x, to.y, glideTime(distance), engine::Ease::Linear);
}

// A target found moved during a glide restarts it each time, but one found moved after arrival
// earns only a single extra glide over the whole call, which keeps a restless target from being
// chased endlessly by short glides.
engine::Vec2 TestAi::glideToObject(const std::shared_ptr<BaseObject>& object) {
    bool reaimedAfterArrival = false;
    for (;;) {
        engine::Vec2 aim = targetOf(object);
        auto glideAction = glide(aim);
        bool moved = false;
        int counter = 0;
        while (busy(glideAction)) {
            util::yieldOrRaise();
            if (++counter < kReaimFrames) continue;
            counter = 0;
            if (!sameTarget(targetOf(object), aim)) {
                glideAction->stop();
                moved = true;
                break;
            }
        }
        if (moved) continue;
        if (!sameTarget(targetOf(object), aim) && !reaimedAfterArrival) {
            reaimedAfterArrival = true;
            continue;
        }
        break;
    }
    engine::Vec2 at = mPointer->getLoc();
    return layerOf(object)->worldToWnd(at.x, at.y);
}

// A null object also yields the origin, as the cast gives null.
engine::Vec2 TestAi::targetOf(const std::shared_ptr<BaseObject>& object) {
    if (auto transform = std::dynamic_pointer_cast<Transform>(object))
        return transform->getWorldLoc();
    return {0, 0};
}

std::shared_ptr<Layer> TestAi::layerOf(const std::shared_ptr<BaseObject>& object) const {
    if (auto prop = std::dynamic_pointer_cast<Prop>(object))
        if (auto layer = prop->getLayer()) return layer;
    return mPointer->getLayer();
}

void TestAi::touch(engine::TouchPhase phase, engine::Vec2 window) {
    touchMgr.simulateEvent({phase, 0, window.x, window.y, 1});
}

// Colour and scale are absolute but rotation is relative, so each press needs one matching release
// or the pointer stays tilted by 10.
void TestAi::pressedLook() {
    mPointer->setColor(0.25, 0.25, 0.25, 1);
    mPointer->setScl(0.75, 0.75);
    mPointer->addRot(10);
}

void TestAi::releasedLook() {
    mPointer->setColor(1, 1, 1, 1);
    mPointer->setScl(1, 1);
    mPointer->addRot(-10);
}

void TestAi::clearHooks() {
    testMgr.setContinue();
    testMgr.setPass();
    testMgr.setFail();
}

// Compares pointers, not contents: an equal condition published as a new object does not count as
// this one. A missing list counts as not listed.
bool TestAi::listed(const Item& item, bool fromPass) {
    auto list = fromPass ? testMgr.getPassConditions() : testMgr.getFailConditions();
    return list && std::find(list->begin(), list->end(), item) != list->end();
}

std::shared_ptr<BaseObject> TestAi::create(Context& context) {
    return std::make_shared<TestAi>(context);
}

NIMBO_MODULE("objects.testAi") {
    contextMgr.registerFactoryMethod(newTestAi, TestAi::create);
}

} // namespace nimbo
