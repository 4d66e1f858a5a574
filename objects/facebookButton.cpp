/*
 * Sets up an option button and gives it a release handler that ends by passing a configured link
 * to openDeviceLink.
 */
#include "objects/facebookButton.h"

#include "common/libs/config.h"
#include "common/objects/contextMgr.h"
#include "objects/appStoreButton.h"
#include "objects/metricMgr.h"

namespace nimbo {

std::shared_ptr<FacebookButton> FacebookButton::create(Context& context) {
    auto button = std::make_shared<FacebookButton>();
    OptionButton::setUp(context, *button, "facebook button", MenuDeck::FACEBOOK);
    FacebookButton* b = button.get();
    // The handler holds a raw button pointer and a reference to the context, so both must still
    // exist when it runs.
    button->released = [b, &context] {
        metricMgr.clickFacebook();
        b->playClick();
        // The link is read at each release, not when the button is made.
        openDeviceLink(context, configString("SOCIAL_PAGE_LINK"));
    };
    return button;
}

NIMBO_MODULE("objects.facebookButton") {
    contextMgr.registerFactoryMethod(newFacebookButton, FacebookButton::create);
}

} // namespace nimbo
