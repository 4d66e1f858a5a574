/*
 * Turns a button release into a reported click, a sound and a store link chosen by platform, which
 * openDeviceLink then opens or, off devices, ignores.
 */
#include "objects/appStoreButton.h"

#include "common/libs/config.h"
#include "common/objects/contextMgr.h"
#include "common/objects/thread.h"
#include "common/platform/environment.h"
#include "engine/input.h"
#include "objects/metricMgr.h"

namespace nimbo {

void openDeviceLink(Context& context, const std::string& url) {
    if (!DEVICE) return;
    engine::AppLifecycle& app = engine::Input::instance().lifecycle();
    // The thread's function holds its own copy of the link, since it can still be running after
    // the caller's string is gone.
    if (ANDROID)
        newThread(context)->run([url] { engine::Input::instance().lifecycle().openLink(url); });
    else
        app.openLink(url);
}

std::shared_ptr<AppStoreButton> AppStoreButton::create(Context& context) {
    auto button = std::make_shared<AppStoreButton>();
    OptionButton::setUp(context, *button, "app store button", MenuDeck::NQZ1);
    AppStoreButton* b = button.get();
    // Holds the context by reference, so the context must outlive the button.
    button->released = [b, &context] {
        metricMgr.clickBuyNqz1();
        b->playClick();
        // Amazon is tested before Android so that a device with both flags set gets the Amazon
        // link. A desktop build falls through to the iOS key, but nothing is opened there.
        const char* key = AMAZON    ? "STORE_LINK_AMAZON"
                          : ANDROID ? "STORE_LINK_ANDROID"
                                    : "STORE_LINK_IOS";
        openDeviceLink(context, configString(key));
    };
    return button;
}

NIMBO_MODULE("objects.appStoreButton") {
    contextMgr.registerFactoryMethod(newAppStoreButton, AppStoreButton::create);
}

} // namespace nimbo
