/*
 * Scrolls through pages by touch, moving a camera along groups placed on the x axis. The touch
 * handlers just note the latest down, move and up points; the running state of an Fsm reads and
 * clears them frame by frame. Control goes from idle through dragStart, drag, seek and snap back
 * to idle. A lift before the drag threshold returns to idle, and a finger held during seek returns
 * to drag. Each state discards pending touches on entry, so what the next one needs travels as
 * arguments. pageGlide holds the stateless arithmetic.
 */
#include "common/objects/pageControl.h"

#include "common/libs/safe.h"
#include "common/objects/camera.h"
#include "common/objects/contextMgr.h"
#include "common/objects/fsm.h"
#include "common/objects/group.h"
#include "common/objects/queue.h"
#include "common/objects/state.h"
#include "common/objects/touchRouting.h"
#include "engine/loop.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nimbo {

namespace pageGlide {

double covered(double speed, double friction, double t) {
    // Distance under constant slowing: speed 201 and friction 100 cover 201 - 50 = 151 in one
    // second.
    return speed * t - friction * t * t / 2;
}

// Raises the speed until the glide can reach the goal, then caps it. Distance 200 and friction 100
// give least = 201, so a speed of 50 becomes 201 and, with a scalar of 2, anything above 402
// becomes 402. The duration is the first time covered equals the distance, about 1.81 for speed
// 201. Friction must be above zero, and a scalar below 1 could put the speed too low for the root.
Glide plan(double distance, double speed, double friction, double maxSpeedScalar) {
    double least = std::sqrt(2 * distance * friction) + 1;
    Glide glide;
    glide.speed = std::min(std::max(speed, least), maxSpeedScalar * least);
    // speed² > 2 × distance × friction, since speed exceeds sqrt(2 × distance × friction).
    glide.duration =
        (glide.speed - std::sqrt(glide.speed * glide.speed - 2 * friction * distance)) / friction;
    return glide;
}

double releaseSpeed(double distance, double seconds) {
    if (distance <= 0) return 0;
    // A move in no measurable time counts as infinitely fast; plan cuts that down to its cap.
    if (seconds <= 0) return std::numeric_limits<double>::infinity();
    return distance / seconds;
}

Release release(double cameraX, int cursor, int pageCount, double speed, bool flick,
                double pageSwitchThreshold) {
    // If pages lie PAGE_WIDTH apart, a flick turns the page once the camera is off the current
    // origin, while a threshold of 0.25 asks for more than a quarter page.
    double offset = flick ? PAGE_WIDTH : PAGE_WIDTH - PAGE_WIDTH * pageSwitchThreshold;
    Release result{cursor, speed};
    if (cameraX < pageOrigin(cursor - 1) + offset) {
        result.target = cursor - 1;
    } else if (cameraX > pageOrigin(cursor + 1) - offset) {
        result.target = cursor + 1;
    } else {
        result.speed = speed / 2;
    }
    // Dragging on from page 3 of 3 aims at 4 and is brought back to 3. The max keeps the range
    // valid when there are no pages.
    result.target = std::clamp(result.target, 1, std::max(pageCount, 1));
    return result;
}

double dragDelta(double delta, double cameraX, int cursor, int pageCount, double edgeDragScalar) {
    bool pastLast = cursor == pageCount && cameraX > pageOrigin(pageCount);
    bool pastFirst = cursor == 1 && cameraX < pageOrigin(1);
    return pastLast || pastFirst ? delta * edgeDragScalar : delta;
}

} // namespace pageGlide

namespace {

// A touch held this long during a glide stops it.
constexpr double kHoldToStop = 0.15;

double now() {
    return engine::Loop::instance().time();
}

template <typename T> T arg(const ScriptArgs& args, std::size_t i) {
    // The cast needs the exact type and throws otherwise, so a goTo into a state must pass a
    // double where the state reads a double, and an int for a page.
    return std::any_cast<T>(args.at(i));
}

} // namespace

PageControl::PageControl(Context& context) {
    getClassName.override([](const auto&) { return std::string("page control"); });
    destroy.override([this](const Op<void()>::Super& super) {
        super();
        // The machine stops before its states and the members they use are let go.
        if (mFsm) mFsm->stop();
        mFsm.reset();
        mIdle = mDragStart = mDrag = mSeek = mSnap = mSeekOver = nullptr;
        mPages.reset();
        mCamera.reset();
        mCursor.reset();
        discardTouches();
    });
    // Several events of one kind within a frame leave just the last point.
    handleTouchDown = [this](double x, double y, int) {
        mDown = Point{x, y};
        return TOUCH_CAPTURE;
    };
    handleTouchMove = [this](double x, double y, int) {
        mMove = Point{x, y};
        return 0;
    };
    handleTouchUp = [this](double x, double y, int) {
        mUp = Point{x, y};
        return 0;
    };
    mPages = std::make_shared<Queue>();
    makeStates(context);
    mFsm->start(mIdle);
}

PageControl::~PageControl() {
    // The state scripts hold a bare this, so the machine must not outlive the control, even one
    // that was released without destroy.
    if (mFsm) mFsm->stop();
}

void PageControl::makeStates(Context& context) {
    // Sub-objects of the control: made directly, so the context records only the control.
    mFsm = std::make_shared<Fsm>(context);
    auto state = [this](void (PageControl::*body)(const ScriptArgs&)) {
        auto s = std::make_shared<State>();
        s->script([this, body](const ScriptArgs& args) {
            if (!destroyed()) (this->*body)(args);
        });
        return s;
    };
    mIdle = state(&PageControl::idle);
    mDragStart = state(&PageControl::dragStart);
    mDrag = state(&PageControl::drag);
    mSeek = state(&PageControl::seek);
    mSnap = state(&PageControl::snap);
    // Nothing enters the state after a glide's end; kept so the states are whole.
    mSeekOver = std::make_shared<State>();
    mSeekOver->script([] {});
}

void PageControl::stop() {
    if (mFsm) mFsm->stop();
}

int PageControl::getPageCount() const {
    return mPages ? int(mPages->getLength()) : 0;
}

void PageControl::gotoPage(int page) {
    if (destroyed() || !mFsm) return;
    // Restarts the machine from outside its states, cutting short a drag or glide. snap clamps the
    // page and places the camera without a glide.
    mFsm->start(mSnap, page);
}

void PageControl::pushGroup(const std::shared_ptr<Group>& group) {
    if (destroyed() || !group) return;
    mPages->push(group);
    // The group is already counted here, so the first one lands at the origin of page 1.
    group->setLoc(pageGlide::pageOrigin(getPageCount()), 0);
    if (!mCursor) mCursor = 1;
    onRefreshDots(*mCursor, getPageCount());
}

void PageControl::discardTouches() {
    mDown.reset();
    mMove.reset();
    mUp.reset();
}

double PageControl::cameraX() const {
    return mCamera ? mCamera->getLoc().x : 0;
}

void PageControl::idle(const ScriptArgs&) {
    discardTouches();
    for (;;) {
        // A finger put down and lifted within one frame (a tap) starts no drag:
        // the next state would discard its touch-up and wait for a lifted finger.
        if (mDown && mUp) discardTouches();
        // The start point and time go along, so that a release can later be measured from the
        // first touch.
        if (mDown) return mFsm->goTo(mDragStart, mDown->x, now());
        safe::yield();
    }
}

void PageControl::dragStart(const ScriptArgs& args) {
    const double startX = arg<double>(args, 0), startTime = arg<double>(args, 1);
    discardTouches();
    for (;;) {
        // A lifted finger ends it first, even with a move in the same frame:
        // the drag would discard the touch-up and go on without a finger.
        if (mUp) return mFsm->goTo(mIdle);
        if (mMove) {
            double x = mMove->x;
            mMove.reset();
            if (std::abs(x - startX) >= mDragStartThreshold)
                return mFsm->goTo(mDrag, startX, startTime);
        }
        safe::yield();
    }
}

void PageControl::drag(const ScriptArgs& args) {
    const double startX = arg<double>(args, 0), startTime = arg<double>(args, 1);
    discardTouches();
    // Empty until the first move, which just sets the reference; otherwise the camera would jump
    // by the distance dragged so far. Moves at x 50 and then 47 shift the camera by 0 and then by
    // 3, before any edge scaling.
    std::optional<double> lastX;
    for (;;) {
        if (mMove) {
            double x = mMove->x;
            mMove.reset();
            if (mCamera) {
                double delta = lastX ? x - *lastX : 0;
                delta = pageGlide::dragDelta(delta, cameraX(), mCursor.value_or(1), getPageCount(),
                                             mEdgeDragScalar);
                mCamera->addLoc(-delta, 0);
            }
            lastX = x;
        }
        // Handled after the move, so the last shift counts when the target page is chosen.
        if (mUp) {
            double upX = mUp->x;
            mUp.reset();
            // Without a camera (or pages) a release changes nothing: the drag goes on.
            if (mCamera && mCursor) {
                // This is the average speed over the whole drag, not the speed at the moment of
                // lifting.
                double speed = pageGlide::releaseSpeed(std::abs(startX - upX), now() - startTime);
                pageGlide::Release r =
                    pageGlide::release(cameraX(), *mCursor, getPageCount(), speed,
                                       speed >= mFlickSpeedThreshold, mPageSwitchThreshold);
                return mFsm->goTo(mSeek, r.target, r.speed);
            }
        }
        safe::yield();
    }
}

void PageControl::seek(const ScriptArgs& args) {
    const int target = arg<int>(args, 0);
    const double speed = arg<double>(args, 1);
    discardTouches();
    if (!mCamera) return mFsm->goTo(mIdle);
    const double goal = pageGlide::pageOrigin(target);
    // The glide is planned as a plain distance; the sign is put back when the camera moves.
    const double direction = goal >= cameraX() ? 1 : -1;
    const pageGlide::Glide glide =
        pageGlide::plan(std::abs(goal - cameraX()), speed, mFriction, mMaxSpeedScalar);
    const double entered = now();
    double covered = 0;
    std::optional<double> heldSince;
    double latestX = 0;
    for (;;) {
        if (mDown) {
            heldSince = now();
            latestX = mDown->x;
            mDown.reset();
        }
        if (mMove) {
            latestX = mMove->x;
            mMove.reset();
        }
        if (mUp) {
            heldSince.reset();
            mUp.reset();
        }
        // The finger's latest position and the present time start a fresh drag, so the time spent
        // gliding does not lower its speed. A touch lifted sooner leaves the glide running.
        if (heldSince && now() - *heldSince > kHoldToStop) return mFsm->goTo(mDrag, latestX, now());
        double t = now() - entered;
        // Nothing covers the last bit of the way here; snap sets the camera exactly on the page.
        if (t > glide.duration) return mFsm->goTo(mSnap, target);
        double reached = pageGlide::covered(glide.speed, mFriction, t);
        // Adds just the part covered since the last frame: 10 and then 18 reached move the camera
        // by 10 and then 8.
        mCamera->addLoc(direction * (reached - covered), 0);
        covered = reached;
        safe::yield();
    }
}

void PageControl::snap(const ScriptArgs& args) {
    discardTouches();
    // The count check also keeps the clamp below valid, since its upper bound must not be under 1.
    if (mCamera && getPageCount() > 0) {
        const int target = std::clamp(arg<int>(args, 0), 1, getPageCount());
        mCamera->setLoc(pageGlide::pageOrigin(target), 0);
        const bool changed = mCursor != target;
        // Stored before the hooks run, so they see the new page. The dots refresh even when the
        // page stays the same, while onPageChanged needs a real change.
        mCursor = target;
        onRefreshDots(target, getPageCount());
        if (changed) onPageChanged(target);
    }
    // A hook may have destroyed the control; then its state machine is gone.
    if (!destroyed()) mFsm->goTo(mIdle);
}

NIMBO_MODULE("common.objects.pageControl") {
    contextMgr.registerFactoryMethod(
        newPageControl, [](Context& context) { return std::make_shared<PageControl>(context); });
}

} // namespace nimbo
