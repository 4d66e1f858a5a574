/*
 * Spools by running a loop on the box's own thread that shows a longer or shorter prefix of the
 * stored text at each step. The text must be set before spooling, and one spool runs at a time.
 * Destroying the box stops the thread before the text it reads is released.
 */
#include "objects/spoolingTextbox.h"

#include "common/libs/util.h"
#include "common/objects/contextMgr.h"

namespace nimbo {

SpoolingTextbox::SpoolingTextbox() = default;

void SpoolingTextbox::setSpoolText(const std::string& text) {
    mSpoolText = text;
    setString(text);
}

std::shared_ptr<Thread> SpoolingTextbox::spool(int start, int finish) {
    if (!mSpoolText) throw Error("function \"spool\" called before \"setSpoolText\"");
    if (!mThread || isSpooling()) return nullptr;
    return mThread->run([this, start, finish] { run(start, finish); });
}

// Both ends are shown: 3 to 1 gives prefixes of 3, 2 and 1, and equal ends give one step. A
// negative count shows nothing, and one past the end shows the whole text.
void SpoolingTextbox::run(int start, int finish) {
    const int step = start > finish ? -1 : 1;
    for (int i = start;; i += step) {
        setString(mSpoolText->substr(0, std::size_t(std::max(i, 0))));
        util::waitSeconds(mSpoolRate);
        if (i == finish) break;
    }
}

std::shared_ptr<SpoolingTextbox> SpoolingTextbox::create(Context& context) {
    auto box = std::make_shared<SpoolingTextbox>();
    setUpTextbox(context, *box);
    box->getClassName.override([](const auto&) { return std::string("spooling textbox"); });
    SpoolingTextbox* b = box.get();
    b->mThread = newThread(context);
    b->destroy.override([b](const Op<void()>::Super& super) {
        if (b->mThread) b->mThread->stop();
        super();
        b->mThread.reset();
        b->mSpoolText.reset();
    });
    return box;
}

NIMBO_MODULE("objects.spoolingTextbox") {
    contextMgr.registerFactoryMethod(newSpoolingTextbox, SpoolingTextbox::create);
}

} // namespace nimbo
