// The Android event bridge (Android and Amazon builds): the device's back
// button, the app's start, resume and end reach the game as events of
// androidMgr, and opening a link waits in the caller's coroutine until the
// app is in front again.
#include "common/libs/safe.h"
#include "common/objects/androidMgr.h"
#include "engine/coroutine.h"
#include "engine/input.h"

namespace nimbo {

namespace {

bool sLinkReturn = false; // set by each app start or resume

void installBridge() {
    androidMgr = std::make_shared<AndroidMgr>();
    engine::AppLifecycle& app = engine::Input::instance().lifecycle();
    app.setBackHandler([] {
        androidMgr->publish(AndroidMgr::EVENT_BACK_BUTTON_PRESSED, false);
        return true; // the platform's own handling of the key does not happen
    });
    app.addEndListener([] { androidMgr->publish(AndroidMgr::EVENT_END_SESSION, false); });
    app.addStartListener([](bool resumed) {
        androidMgr->publish(AndroidMgr::EVENT_START_SESSION, resumed);
        sLinkReturn = true;
    });
    auto platformOpen = std::make_shared<engine::AppLifecycle::LinkOpener>();
    *platformOpen = app.setLinkOpener([platformOpen](const std::string& url) {
        if (!engine::Coroutine::current()) throw Error("openURL: must be called from a coroutine");
        sLinkReturn = false;
        (*platformOpen)(url);
        while (!sLinkReturn)
            safe::yield();
        sLinkReturn = false;
    });
}

} // namespace

NIMBO_MODULE("common.platform.androidDevice") {
    safe::require("common.objects.eventPublisher");
    installBridge();
}

} // namespace nimbo
