// Every module that start-up requires has an empty stand-in here, which a real
// module registered under the same name replaces (in either order of static
// initialisation). So start-up runs with whatever modules exist.
#include "common/libs/safe.h"

namespace {
const bool sPending = [] {
    const char* const names[] = {
        "common.objects.box2d",
        "common.objects.pageControl",
        "common.objects.tiledMap",
        "common.objects.touchMgr",    "common.platform.androidDevice",
    };
    for (const char* name : names) nimbo::registerPendingModule(name);
    return true;
}();
} // namespace
