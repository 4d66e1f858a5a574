#pragma once
// The Android event bridge's publisher: the back button, the app going to the
// background and coming to the foreground. Made only on Android and Amazon
// builds, by common/platform/androidDevice; null elsewhere.
#include "common/objects/baseObject.h"
#include "common/objects/eventPublisher.h"

#include <memory>

namespace nimbo {

// Listeners get the platform's resumed flag (EVENT_START_SESSION only; false otherwise).
class AndroidMgr : public BaseObject, public EventPublisher<bool> {
  public:
    static constexpr int EVENT_BACK_BUTTON_PRESSED = 1; // the back button is pressed
    static constexpr int EVENT_END_SESSION = 2;         // the app goes to the background
    static constexpr int EVENT_START_SESSION = 3;       // the app comes to the foreground

    AndroidMgr();
};

// The bridge's publisher on Android and Amazon builds, else null.
extern std::shared_ptr<AndroidMgr> androidMgr;

} // namespace nimbo
