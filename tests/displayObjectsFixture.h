#pragma once
// The object model plus the display objects, with actions stepped each frame.
#include "common/objects/camera.h"
#include "common/objects/group.h"
#include "common/objects/layer.h"
#include "common/objects/prop.h"
#include "tests/objectsFixture.h"

namespace testing_support {

class DisplayObjectsTest : public ObjectsTest {
  protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        engine::ActionManager::instance().clear();
        engine::ActionManager::instance().attach(engine::Loop::instance());
        for (const char* module :
             {"common.objects.transform", "common.objects.groupChild", "common.objects.dragObject",
              "common.objects.prop", "common.objects.group", "common.objects.layer",
              "common.objects.camera", "common.objects.texture"})
            nimbo::safe::require(module);
        // (The texture module is required too: once any test has loaded it, a
        // prop's loadTexture makes its textures through the context's newTexture.)
        // A context made after the registrations offers the display factories.
        // (The texture module is among them: once loaded, by any earlier test of
        // the process, props load their images through the context's Texture.)
        context = nimbo::contextMgr.newContext();
        context->setLabel("display");
    }
    void TearDown() override {
        ObjectsTest::TearDown();
        engine::ActionManager::instance().clear();
    }
};

} // namespace testing_support
