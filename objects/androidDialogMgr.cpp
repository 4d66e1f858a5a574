/*
 * Passes each question to one reused dialog, which init must have made before the first show.
 */
#include "objects/androidDialogMgr.h"

#include "common/libs/safe.h"

namespace nimbo {

void AndroidDialogMgr::init(Context& context) {
    mDialog = newAndroidDialog(context);
}

void AndroidDialogMgr::show(const std::string& message, AndroidDialog::Callback callback) {
    if (!mDialog) throw Error("androidDialogMgr.show called before init");
    mDialog->setText(message);
    mDialog->setCallback(std::move(callback));
    mDialog->show();
}

AndroidDialogMgr& androidDialogMgrInstance() {
    // Built on first use, so the header's inline reference can bind to it during static
    // initialization in any order.
    static AndroidDialogMgr instance;
    return instance;
}

NIMBO_MODULE("objects.androidDialogMgr") {}

} // namespace nimbo
