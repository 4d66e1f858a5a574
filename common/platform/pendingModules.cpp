// Modules that start-up requires and that are not written yet load as empty
// stand-ins. Remove a name here when its module lands.
#include "common/libs/safe.h"

namespace {
const bool sPending = [] {
    const char* const names[] = {
        "common.libs.color",          "common.libs.flash",         "common.libs.line",
        "common.libs.time",
        "common.objects.anim",       "common.objects.button",
        "common.objects.box2d",       "common.objects.camera",     "common.objects.circle",
        "common.objects.context",     "common.objects.dragObject", "common.objects.eventPublisher",
        "common.objects.font",        "common.objects.fsm",        "common.objects.group",
        "common.objects.groupChild",  "common.objects.layer",      "common.objects.navMgr",
        "common.objects.navState",    "common.objects.pageControl", "common.objects.prop",
        "common.objects.rect",        "common.objects.sandbox",    "common.objects.sound",
        "common.objects.stack",       "common.objects.state",      "common.objects.textbox",
        "common.objects.texture",     "common.objects.thread",     "common.objects.tiledMap",
        "common.objects.touchMgr",    "common.objects.transform",  "common.objects.queue",
        "common.platform.androidDevice",
    };
    for (const char* name : names) nimbo::registerPendingModule(name);
    return true;
}();
} // namespace
