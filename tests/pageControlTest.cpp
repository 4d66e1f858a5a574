// The page control paging a camera: slow drags past and short of half a page,
// flicks, damping beyond the first and last page, a touch that stops a glide,
// and the hooks, at a fixed step with touches injected frame by frame through
// touchMgr and routed to the control by the screen that made it.
#include "common/objects/pageControl.h"
#include "common/objects/navMgr.h"
#include "common/objects/navState.h"
#include "common/objects/sandbox.h"
#include "common/objects/touchMgr.h"
#include "common/objects/touchRoutingScene.h"
#include "tests/displayObjectsFixture.h"

#include <cmath>
#include <map>

namespace pageControlTest {

using namespace nimbo;

enum class Touch { Down, Move, Up };
struct Event {
    int frame;
    Touch type;
    double x;
};

// A finger put down at `from`, moved past the drag start threshold, then in
// steps of `step` window units a frame to `to`, and lifted there.
std::vector<Event> stroke(double from, double to, double step) {
    const double dir = to < from ? -1 : 1;
    int frame = 0;
    std::vector<Event> events{{frame, Touch::Down, from}};
    for (double x = from + dir * 10;; x += dir * step) {
        bool last = dir * (to - x) <= 0;
        events.push_back({++frame, Touch::Move, last ? to : x});
        if (last) break;
    }
    events.push_back({++frame, Touch::Up, to});
    return events;
}

class PageControlTest : public testing_support::DisplayObjectsTest {
  protected:
    void SetUp() override {
        DisplayObjectsTest::SetUp();
        for (const char* module : {"common.objects.touchMgr", "common.objects.navState",
                                   "common.objects.navMgr", "common.objects.pageControl"})
            safe::require(module);
        context = contextMgr.newContext();
        navMgr.reset();
        navMgr.init(*context);
        // A screen of three pages, as the image preview builds it.
        registerScript("scenes/test/pager", [this](Sandbox& sandbox, const ScriptArgs&) {
            auto context = sandbox.getContext();
            pager = newPageControl(context);
            camera = newCamera(context);
            pager->onRefreshDots = [this](int cursor, int count) {
                dots.push_back({cursor, count});
            };
            pager->onPageChanged = [this](int cursor) { changes.push_back({frame, cursor}); };
            for (int i = 0; i < 3; ++i)
                pager->pushGroup(newGroup(context));
            pager->setCamera(camera);
        });
        screen = navMgr.load(context, "scene", "scenes/test/pager");
        navMgr.goTo(screen);
        play({}, 1); // the control's state machine starts
    }
    void TearDown() override {
        DisplayObjectsTest::TearDown();
        navMgr.reset();
        touchMgr.reset();
    }

    // Runs frames, injecting each frame's touches (frames counted from now)
    // before it; records the camera x after every frame (by absolute frame).
    void play(const std::vector<Event>& events, int frames) {
        const int start = frame;
        for (int end = frame + frames; frame < end; ++frame) {
            for (const Event& e : events) {
                if (start + e.frame != frame) continue;
                auto phase = e.type == Touch::Down   ? engine::TouchPhase::Down
                             : e.type == Touch::Move ? engine::TouchPhase::Move
                                                     : engine::TouchPhase::Up;
                touchMgr.simulateEvent(phase, 0, e.x, 300, 1);
                if (e.type == Touch::Down && !pager->destroyed()) {
                    EXPECT_EQ(touchRouter().capturer(0), pager);
                }
            }
            engine::Loop::instance().runFrame();
            cameraAt[frame] = camera->getLoc().x;
        }
    }

    std::shared_ptr<NavState> screen;
    std::shared_ptr<PageControl> pager;
    std::shared_ptr<Camera> camera;
    std::vector<std::pair<int, int>> dots;    // cursor, page count
    std::vector<std::pair<int, int>> changes; // frame, new page
    std::map<int, double> cameraAt;           // after each frame
    int frame = 0;
};

TEST_F(PageControlTest, PagesTheCameraByDragAndFlick) {
    struct Case {
        const char* name;
        int startPage;
        std::vector<Event> touches;
        double releaseX; // the camera's x when the finger is lifted
        int endPage;
    };
    // A slow stroke of 2 units a frame; its first move in the drag moves nothing,
    // so the camera travels (from - 10 - 2) - to.
    // The drag's first move moves nothing: the camera travels (from ± 12) - to
    // for a stroke of 2 units a frame, (from ± 20) - to for one of 10.
    const Case cases[] = {
        {"slow drag to x 500 goes on to page 2", 1, stroke(700, 188, 2), 500, 2},
        {"slow drag to x 400 snaps back to page 1", 1, stroke(700, 288, 2), 400, 1},
        {"flick to x 20 goes on to page 2", 1, stroke(700, 660, 10), 20, 2},
        {"slow drag back past half a page", 2, stroke(200, 712, 2), 960 - 500, 1},
        {"slow drag back short of half a page", 2, stroke(200, 612, 2), 960 - 400, 2},
        {"flick back a little way", 2, stroke(200, 240, 10), 960 - 20, 1},
        // Beyond the first or last page all moves but the first go a third as far.
        {"drag beyond the first page is damped", 1, stroke(300, 343, 3), -3 - 9, 1},
        {"drag beyond the last page is damped", 3, stroke(700, 657, 3), 1920 + 3 + 9, 3},
        {"no page beyond the last", 3, stroke(700, 188, 2), 1920 + 2 + 249 * 2 / 3.0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pager->gotoPage(c.startPage);
        play({}, 2);
        ASSERT_EQ(pager->getCursor(), c.startPage);
        ASSERT_EQ(camera->getLoc().x, pageGlide::pageOrigin(c.startPage));
        changes.clear();
        dots.clear();
        const int start = frame;
        play(c.touches, 400);
        EXPECT_NEAR(cameraAt[start + c.touches.back().frame], c.releaseX, 1e-6);
        EXPECT_EQ(pager->getCursor(), c.endPage);
        EXPECT_EQ(camera->getLoc().x, pageGlide::pageOrigin(c.endPage));
        // One snap: the dots refreshed once, the change told when there is one.
        EXPECT_EQ(dots, (std::vector<std::pair<int, int>>{{c.endPage, 3}}));
        ASSERT_EQ(changes.size(), c.endPage != c.startPage ? 1u : 0u);
        for (auto [changedAt, page] : changes)
            EXPECT_EQ(page, c.endPage);
    }
}

TEST_F(PageControlTest, PushingPagesPlacesThemAndRefreshesTheDots) {
    EXPECT_EQ(pager->getPageCount(), 3);
    EXPECT_EQ(dots, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}}));
    EXPECT_EQ(pager->getClassName(), "page control");
}

TEST_F(PageControlTest, TheGlideLastsAsLongAsItsFormulaSays) {
    std::vector<Event> touches = stroke(700, 188, 2); // leaves the camera at 500
    const int release = frame + touches.back().frame;
    play(touches, 400);
    // The release speed is below the least one, so the glide starts at that.
    pageGlide::Glide glide = pageGlide::plan(460, 0, 4900, 3);
    ASSERT_EQ(changes.size(), 1u);
    // Snapped in the first frame after the duration, the camera short of the page before.
    EXPECT_EQ(changes[0].first, release + int(std::floor(glide.duration * 60)) + 1);
    EXPECT_LT(cameraAt[changes[0].first - 1], 960);
    EXPECT_GT(cameraAt[changes[0].first - 1], 940);
    EXPECT_GT(cameraAt[release + 1], 500); // decelerating from the start
}

TEST_F(PageControlTest, ATouchHeldDuringTheGlideStopsIt) {
    std::vector<Event> touches = stroke(700, 188, 2);
    const int up = touches.back().frame;
    touches.push_back({up + 2, Touch::Down, 400});
    const int down = frame + up + 2;
    play(touches, up + 2 + 11);
    // Held for more than 0.15 s (about 9 frames): the glide stopped, the page did not change.
    double held = cameraAt[down + 10];
    EXPECT_NE(cameraAt[down + 8], held);
    play({}, 60);
    EXPECT_EQ(camera->getLoc().x, held);
    EXPECT_EQ(pager->getCursor(), 1);
    EXPECT_TRUE(changes.empty());
    // The finger now drags from where it was put down.
    play({{0, Touch::Move, 390}, {1, Touch::Move, 380}}, 2);
    EXPECT_EQ(camera->getLoc().x, held + 10);
}

TEST_F(PageControlTest, TouchesEndedWithinOneFrameLeaveNoDragBehind) {
    // A tap, then a short swipe whose move and lift come in one frame; two
    // seconds later a flick still reads as a flick of its own.
    std::vector<Event> touches = {{0, Touch::Down, 500},
                                  {0, Touch::Up, 500},
                                  {5, Touch::Down, 700},
                                  {6, Touch::Move, 660},
                                  {6, Touch::Up, 660}};
    play(touches, 120);
    EXPECT_EQ(camera->getLoc().x, 0);
    play(stroke(700, 660, 10), 120);
    EXPECT_EQ(pager->getCursor(), 2);
    EXPECT_EQ(camera->getLoc().x, 960);
}

TEST_F(PageControlTest, AHookMayDestroyTheControl) {
    pager->onPageChanged = [this](int) { pager->destroy(); };
    pager->gotoPage(2);
    play({}, 3);
    EXPECT_TRUE(pager->destroyed());
    EXPECT_EQ(pager->getPageCount(), 0);
    pager->gotoPage(3); // inert
    play(stroke(700, 188, 2), 300);
    EXPECT_EQ(camera->getLoc().x, 960);
}

TEST_F(PageControlTest, WithoutACameraNothingMoves) {
    pager->setCamera(nullptr);
    play(stroke(700, 188, 2), 400);
    pager->gotoPage(2);
    play({}, 2);
    EXPECT_EQ(camera->getLoc().x, 0);
    EXPECT_EQ(pager->getCursor(), 1);
    EXPECT_TRUE(changes.empty());
}

} // namespace pageControlTest
