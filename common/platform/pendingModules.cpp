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
        "common.objects.circle",
        "common.objects.context",
        "common.objects.eventPublisher",
        "common.objects.font",
        "common.objects.fsm",
        "common.objects.pageControl",
        "common.objects.rect",
        "common.objects.sandbox",
        "common.objects.sound",
        "common.objects.stack",
        "common.objects.state",
        "common.objects.textbox",
        "common.objects.texture",
        "common.objects.thread",
        "common.objects.tiledMap",
        "common.objects.queue",
    };
    for (const char* name : names) nimbo::registerPendingModule(name);
    return true;
}();
} // namespace
