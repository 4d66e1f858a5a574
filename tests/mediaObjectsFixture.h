#pragma once
// The display objects plus the text, image, animation and shape objects.
#include "common/platform/environment.h"
#include "tests/displayObjectsFixture.h"

#include <string>

namespace testing_support {

class MediaObjectsTest : public DisplayObjectsTest {
  protected:
    void SetUp() override {
        DisplayObjectsTest::SetUp();
        // The 960 x 640 world on a 960 x 640 window: window (0, 0) is world (-480, 320).
        nimbo::viewport = std::make_shared<engine::Viewport>();
        nimbo::viewport->setSize(0, 0, 960, 640);
        nimbo::viewport->setScale(960, 640);
        for (const char* module :
             {"common.objects.texture", "common.objects.font", "common.objects.anim",
              "common.objects.textbox", "common.objects.button", "common.objects.rect",
              "common.objects.circle"})
            nimbo::safe::require(module);
        context = nimbo::contextMgr.newContext();
        context->setLabel("media");
    }

    static std::string fixture(const std::string& name) {
        return std::string(NIMBO_SOURCE_DIR) + "/tests/fixtures/anim/" + name;
    }
};

} // namespace testing_support
