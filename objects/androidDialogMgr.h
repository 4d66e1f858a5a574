#pragma once
// Holds the one Android dialog of the run, made once in the context given to
// init (the global context) and reused by every show.
#include "objects/androidDialog.h"

namespace nimbo {

class AndroidDialogMgr {
  public:
    // Makes the dialog through the context.
    void init(Context& context);
    // Sets the dialog's text and callback, then shows it (a second show while
    // shown replaces both and leaves it shown). Raises when init never ran.
    void show(const std::string& message, AndroidDialog::Callback callback);
    const std::shared_ptr<AndroidDialog>& getDialog() const { return mDialog; }
    // Forgets the dialog (tests).
    void reset() { mDialog.reset(); }

  private:
    std::shared_ptr<AndroidDialog> mDialog;
};

AndroidDialogMgr& androidDialogMgrInstance();
inline AndroidDialogMgr& androidDialogMgr = androidDialogMgrInstance();

} // namespace nimbo
