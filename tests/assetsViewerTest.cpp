// The art viewer screen: it shows a data file's sprites with the prop at the
// centre of the screen, steps through them, plays an animation and moves on
// to the next file, all by touches.
#include "common/objects/anim.h"
#include "common/objects/navMgr.h"
#include "common/objects/rect.h"
#include "common/objects/sandbox.h"
#include "common/objects/thread.h"
#include "engine/display.h"
#include "engine/renderTable.h"
#include "tests/mediaObjectsFixture.h"

#include <SDL.h>
#include <filesystem>

namespace assetsViewerTest {

using namespace nimbo;

class ArtViewerTest : public testing_support::MediaObjectsTest {
  protected:
    void SetUp() override {
        MediaObjectsTest::SetUp();
        for (const char* module : {"common.objects.navState", "common.objects.navMgr"})
            safe::require(module);
        context = contextMgr.newContext();
        navMgr.reset();
        navMgr.init(*context);
        display.open("viewer", 960, 640, true);
    }
    void TearDown() override {
        MediaObjectsTest::TearDown();
        navMgr.reset();
    }

    // Loads the viewer at the file and makes it current.
    std::shared_ptr<NavState> open(const std::string& file) {
        auto nav = navMgr.load(context, "scene", "scenes/test/artViewer", {file});
        newThread(context)->run([nav] { navMgr.goTo(nav); });
        frames(2);
        return nav;
    }
    // A touch at a world point, through the screen's touch backdrop.
    void touch(const std::shared_ptr<NavState>& nav, double x, double y) {
        for (const auto& object : navMgr.registeredWith(*nav))
            if (auto rect = std::dynamic_pointer_cast<Rect>(object)) {
                engine::Vec2 w = rect->getLayer()->worldToWnd(x, y);
                EXPECT_EQ(rect->handleTouchDown(w.x, w.y, 0), NavMgr::TOUCH_CAPTURE);
                return;
            }
        FAIL() << "no touch backdrop";
    }
    // The prop that shows the art: the one that is neither backdrop nor text.
    std::shared_ptr<Prop> art(const std::shared_ptr<NavState>& nav) {
        for (const auto& object : navMgr.registeredWith(*nav))
            if (auto prop = std::dynamic_pointer_cast<Prop>(object))
                if (prop->getClassName() == "prop") return prop;
        return nullptr;
    }
    void draw(const std::string& file) {
        display.clear();
        engine::RenderTable::instance().draw(display.renderer());
        display.saveScreenshot(std::string(NIMBO_WORK_DIR) + "/" + file);
    }

    engine::Display display;
};

TEST_F(ArtViewerTest, StepsThroughSpritesPlaysAnimationsAndMovesToTheNextFile) {
    auto nav = open("resources/buttons.fla");
    auto prop = art(nav);
    ASSERT_TRUE(prop);
    EXPECT_EQ(prop->getIndex(), 1);
    draw("assets-viewer.png");

    touch(nav, 200, 0); // right half: the next sprite
    EXPECT_EQ(prop->getIndex(), 2);
    touch(nav, -200, 0); // left half: back
    touch(nav, -200, 0); // and round to the last
    EXPECT_EQ(prop->getIndex(), 21);

    // The files come sorted: resources/buttons.fla, then the dream border.
    touch(nav, 0, 300);
    EXPECT_EQ(prop->getIndex(), 1);
    touch(nav, 0, -300); // bottom band: play the animation, looped
    frames(10);
    EXPECT_GT(prop->getIndex(), 1);
    touch(nav, 0, -300); // and stop it
    EXPECT_EQ(prop->getIndex(), 1);
}

// Moving from file to file keeps the screen's objects to one set: an
// animation file's Anim is made once, not on every visit.
TEST_F(ArtViewerTest, VisitingFilesAgainAndAgainMakesNoMoreObjects) {
    auto nav = open("resources/buttons.fla");
    // Once round every data file, then twice more.
    int files = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(NIMBO_WORK_DIR) + "/resources"))
        files += entry.path().extension() == ".fla";
    for (int i = 0; i < files; ++i)
        touch(nav, 0, 300);
    const std::size_t objects = context->objectCount();
    for (int i = 0; i < 2 * files; ++i)
        touch(nav, 0, 300);
    EXPECT_EQ(context->objectCount(), objects);
}

TEST_F(ArtViewerTest, TheBottomBandPlaysEachRangeTheQuestionsPlayThenStops) {
    auto nav = open("resources/episode1/monkey.fla");
    auto prop = art(nav);
    ASSERT_TRUE(prop);
    touch(nav, 0, -300); // the whole timeline
    frames(20);
    EXPECT_GT(prop->getIndex(), 1);
    struct Range {
        int first, last; // the sprites the range shows
    };
    for (Range range : {Range{4, 40}, Range{42, 55}, Range{81, 93}}) {
        touch(nav, 0, -300);
        for (int f = 0; f < 30; ++f) {
            frames(1);
            EXPECT_GE(prop->getIndex(), range.first);
            EXPECT_LE(prop->getIndex(), range.last);
        }
    }
    touch(nav, 0, -300); // past the last range: stopped on the sprite shown
    EXPECT_EQ(prop->getIndex(), 1);
    frames(5);
    EXPECT_EQ(prop->getIndex(), 1);
    draw("assets-viewer-monkey.png");
}

} // namespace assetsViewerTest
