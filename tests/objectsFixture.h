#pragma once
// A fresh object model for one test: a reset frame loop with the thread
// scheduler, the framework's factories registered anew, and frame stepping.
#include "common/libs/safe.h"
#include "common/objects/contextMgr.h"
#include "common/objects/thread.h"
#include "engine/loop.h"

#include <gtest/gtest.h>

namespace testing_support {

class ObjectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Loop::instance().reset();
        nimbo::contextMgr.reset();
        nimbo::resetLoadedModules();
        for (const char* module :
             {"common.objects.thread", "common.objects.state", "common.objects.fsm",
              "common.objects.stack", "common.objects.queue", "common.objects.sandbox"})
            nimbo::safe::require(module);
        nimbo::installThreadScheduler(); // as the frame's assembly does at start-up
        context = nimbo::contextMgr.newContext();
        context->setLabel("test");
    }
    void TearDown() override {
        // Every coroutine ends with its context, as when the game empties one.
        for (const auto& c : nimbo::contextMgr.contexts())
            c->destroyObjects();
        engine::Loop::instance().runFrame();
        nimbo::contextMgr.reset();
        engine::Loop::instance().reset();
    }
    static void frames(int count) {
        for (int i = 0; i < count; ++i)
            engine::Loop::instance().runFrame();
    }

    std::shared_ptr<nimbo::Context> context;
};

} // namespace testing_support
