// Every module that start-up requires has an empty stand-in here, which a real
// module registered under the same name replaces (in either order of static
// initialisation). So start-up runs with whatever modules exist.
#include "common/libs/safe.h"

namespace {
const bool sPending = [] {
    const char* const names[] = {
        "common.libs.color",
        "common.libs.flash",
        "common.libs.line",
        "common.libs.tiled",
        "common.libs.time",
        "common.objects.anim",
        "common.objects.button",
        "common.objects.box2d",
        "common.objects.camera",
        "common.objects.circle",
        "common.objects.context",
        "common.objects.dragObject",
        "common.objects.eventPublisher",
        "common.objects.font",
        "common.objects.fsm",
        "common.objects.group",
        "common.objects.groupChild",
        "common.objects.layer",
        "common.objects.navMgr",
        "common.objects.navState",
        "common.objects.pageControl",
        "common.objects.prop",
        "common.objects.rect",
        "common.objects.sandbox",
        "common.objects.sound",
        "common.objects.stack",
        "common.objects.state",
        "common.objects.textbox",
        "common.objects.texture",
        "common.objects.thread",
        "common.objects.tiledMap",
        "common.objects.transform",
        "common.objects.queue",
    };
    for (const char* name : names) nimbo::registerPendingModule(name);
    return true;
}();
} // namespace
