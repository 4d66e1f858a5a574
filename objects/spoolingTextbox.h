#pragma once
// A text box that types or erases its text letter by letter on a thread of
// its own, waiting the spool rate after each step.
#include "common/objects/textbox.h"
#include "common/objects/thread.h"

#include <memory>
#include <optional>
#include <string>

namespace nimbo {

class SpoolingTextbox : public Textbox {
  public:
    SpoolingTextbox();

    // Stores the text and shows it whole.
    void setSpoolText(const std::string& text);
    const std::optional<std::string>& getSpoolText() const { return mSpoolText; }
    // Seconds waited after each letter step (0.3 at first).
    void setSpoolRate(double seconds) { mSpoolRate = seconds; }
    double getSpoolRate() const { return mSpoolRate; }
    bool isSpooling() const { return mThread && mThread->isRunning(); }
    // Shows the first `start` letters, then one more (or one fewer, when start
    // is greater than finish) per step down to `finish`, each step followed by
    // a wait of the spool rate. Returns the thread to wait on; while a spool
    // runs it does nothing and returns null. Raises when no spool text was set.
    std::shared_ptr<Thread> spool(int start, int finish);

    static std::shared_ptr<SpoolingTextbox> create(Context& context);

  private:
    void run(int start, int finish);

    std::optional<std::string> mSpoolText;
    double mSpoolRate = 0.3;
    std::shared_ptr<Thread> mThread;
};

inline const FactoryMethod<SpoolingTextbox> newSpoolingTextbox{"newSpoolingTextbox"};

} // namespace nimbo
