// Modules that start-up requires and that are not written yet load as empty
// stand-ins. Remove a name here when its module lands.
#include "common/libs/safe.h"

namespace {
const bool sPending = [] {
    const char* const names[] = {
        "common.libs.color",          "common.libs.flash",
        "common.libs.line",           "common.libs.time",
        "common.objects.anim",        "common.objects.button",
        "common.objects.box2d",       "common.objects.circle",
        "common.objects.font",

        "common.objects.pageControl", "common.objects.rect",
        "common.objects.sound",       "common.objects.textbox",
        "common.objects.texture",     "common.objects.tiledMap",
        "common.objects.touchMgr",    "common.platform.androidDevice",
    };
    for (const char* name : names)
        nimbo::registerPendingModule(name);
    return true;
}();
} // namespace
