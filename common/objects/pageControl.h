#pragma once
// PageControl: a horizontal swipe pager of one-screen-wide pages that moves a
// camera. A release glides the view to a page with a decelerating motion and
// snaps onto it.
#include "common/objects/baseObject.h"
#include "common/objects/context.h"

#include <memory>
#include <optional>

namespace nimbo {

// The arithmetic of the pager, free of objects and frames.
namespace pageGlide {

// The width of a page in world units (the screen's).
inline constexpr double PAGE_WIDTH = 960;

// The x of page i's origin (pages from 1).
inline double pageOrigin(int page) {
    return PAGE_WIDTH * (page - 1);
}

// The distance a glide starting at `speed` has covered after t seconds:
// speed × t - friction × t² / 2.
double covered(double speed, double friction, double t);

// A glide over `distance` units: its start speed, raised to the least speed
// that reaches the distance (sqrt(2 × distance × friction) + 1) and capped at
// maxSpeedScalar times that, and its duration, the smaller non-negative root
// of covered(speed, friction, t) = distance.
struct Glide {
    double speed = 0;
    double duration = 0;
};
Glide plan(double distance, double speed, double friction, double maxSpeedScalar);

// The release speed of a drag: distance / seconds, infinite for a move made
// in no time and 0 for no move.
double releaseSpeed(double distance, double seconds);

// The page a release at camera x goes to: the previous page when the camera is
// below its origin plus the offset, the next when it is beyond its origin minus
// the offset, else the cursor's page, whose glide then starts at half the speed.
// The offset is a page less the switch threshold's share of it, or a whole
// page for a flick. The result is clamped to the pages.
struct Release {
    int target = 1;
    double speed = 0;
};
Release release(double cameraX, int cursor, int pageCount, double speed, bool flick,
                double pageSwitchThreshold);

// A finger's x movement as the camera sees it: damped by edgeDragScalar while
// the camera is left of page 1 on page 1, or right of the last page on it.
double dragDelta(double delta, double cameraX, int cursor, int pageCount, double edgeDragScalar);

} // namespace pageGlide

class Camera;
class Group;
class Queue;
class Fsm;
class State;

// Made by newPageControl of a context. Pages are Groups, page i at
// x = 960 × (i - 1); the control pages its camera by drag and flick. It takes
// every touch that the routing offers it.
class PageControl : public BaseObject {
  public:
    explicit PageControl(Context& context);
    ~PageControl() override;

    // Number of pages pushed.
    int getPageCount() const;
    // The current page (from 1), none before the first page is pushed.
    std::optional<int> getCursor() const { return mCursor; }
    // Snaps the camera to page i.
    void gotoPage(int page);
    // Appends a page, placing the group at its page's origin.
    void pushGroup(const std::shared_ptr<Group>& group);
    // Sets the camera the control moves (none: nothing moves).
    void setCamera(const std::shared_ptr<Camera>& camera) { mCamera = camera; }

    // Tunables, see the defaults below.
    void setFriction(double f) { mFriction = f; }
    void setMaxSpeedScalar(double s) { mMaxSpeedScalar = s; }
    void setPageSwitchThreshold(double t) { mPageSwitchThreshold = t; }
    void setDragStartThreshold(double t) { mDragStartThreshold = t; }
    void setFlickSpeedThreshold(double t) { mFlickSpeedThreshold = t; }
    void setEdgeDragScalar(double s) { mEdgeDragScalar = s; }

    // Hooks: the page dots to show (at every push and snap), and a snap that
    // changed the current page.
    Op<void(int cursor, int pageCount)> onRefreshDots{this};
    Op<void(int cursor)> onPageChanged{this};

    void stop() override;

  private:
    struct Point {
        double x = 0, y = 0;
    };
    void makeStates(Context& context);
    void discardTouches();
    double cameraX() const;
    // The states' scripts; each runs until it moves the state machine on.
    void idle(const ScriptArgs& args);
    void dragStart(const ScriptArgs& args); // start x, start time
    void drag(const ScriptArgs& args);      // start x, start time
    void seek(const ScriptArgs& args);      // target page, speed
    void snap(const ScriptArgs& args);      // target page

    std::shared_ptr<Queue> mPages;
    std::shared_ptr<Camera> mCamera;
    std::optional<int> mCursor;
    std::optional<Point> mDown, mMove, mUp;
    std::shared_ptr<Fsm> mFsm;
    std::shared_ptr<State> mIdle, mDragStart, mDrag, mSeek, mSnap, mSeekOver;

    double mFriction = 4900;
    double mMaxSpeedScalar = 3;
    double mPageSwitchThreshold = 0.5;
    double mDragStartThreshold = 10;
    double mFlickSpeedThreshold = 250;
    double mEdgeDragScalar = 1.0 / 3;
};

inline const FactoryMethod<PageControl> newPageControl{"newPageControl"};

} // namespace nimbo
