#pragma once
// The game's widgets on the real exported art and sounds: the media objects,
// sound, navMgr with touch routing, and the widget modules, with touches fed
// through touchMgr at world points.
#include "common/libs/config.h"
#include "common/objects/navMgr.h"
#include "common/objects/touchMgr.h"
#include "common/objects/touchRoutingScene.h"
#include "engine/audio.h"
#include "tests/mediaObjectsFixture.h"

#include <cstdlib>
#include <filesystem>

namespace testing_support {

class WidgetsTest : public MediaObjectsTest {
  protected:
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 0);
        engine::AudioSystem::instance().start();
        std::filesystem::current_path(NIMBO_WORK_DIR); // the art and sounds are read from here
        MediaObjectsTest::SetUp();
        for (const char* module :
             {"common.objects.sound", "common.objects.touchMgr", "common.objects.navState",
              "common.objects.navMgr", "objects.sky", "objects.clouds", "objects.nimboButton",
              "objects.androidDialog", "objects.androidDialogMgr", "objects.balloon",
              "objects.fail", "objects.dream", "objects.poof", "objects.skip",
              "objects.spoolingTextbox", "objects.navDots"})
            nimbo::safe::require(module);
        nimbo::configSet("DISABLE_SOUND", false);
        context = nimbo::contextMgr.newContext();
        context->setLabel("widgets");
        nimbo::navMgr.reset();
        nimbo::touchRouter().reset();
        nimbo::touchMgr.reset();
        nimbo::navMgr.init(*context);
        layer = nimbo::newLayer(context);
    }
    void TearDown() override {
        MediaObjectsTest::TearDown();
        nimbo::navMgr.reset();
        nimbo::touchRouter().reset();
        nimbo::touchMgr.reset();
    }
    // A touch at a world point, through touchMgr and the routing.
    void touch(engine::TouchPhase phase, double x, double y, int finger = 0) {
        engine::Vec2 w = layer->worldToWnd(x, y);
        nimbo::touchMgr.simulateEvent(phase, finger, w.x, w.y, 1);
    }
    std::shared_ptr<nimbo::Layer> layer;
};

} // namespace testing_support
