/*
 * Counts frames on a thread and writes the rate into a text box about once a second. The
 * constructor starts the counting at once, but the layer is pushed onto the screen only when
 * setNav is called.
 */
#include "objects/fps.h"

#include "common/libs/log.h"
#include "common/libs/safe.h"
#include "common/libs/util.h"
#include "common/objects/font.h"
#include "common/objects/navState.h"
#include "common/objects/textbox.h"
#include "common/objects/thread.h"

#include <chrono>
#include <cmath>

namespace nimbo {

FpsOverlay::FpsOverlay(Context& context) {
    mLayer = newLayer(context);
    mText = newTextbox(context);
    mText->setFont(loadFont(context, "resources/TOONISH.ttf", 20));
    mText->setAlignment(engine::Align::Left);
    mText->setSize(120, 30);
    mText->setLoc(400, -295);
    mText->setLayer(mLayer);
    mThread = newThread(context);
    // The thread's function holds the box weakly, so it does not keep the box alive; once the box
    // is gone the loop goes on without writing.
    std::weak_ptr<Textbox> text = mText;
    mThread->run([text] {
        // The rate over the last second of real time.
        using Clock = std::chrono::steady_clock;
        auto start = Clock::now();
        int frames = 0;
        for (;;) {
            util::yieldOrRaise();
            ++frames;
            double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            if (seconds < 1) continue;
            // Dividing by the measured time corrects for the overshoot past one second: 61 frames
            // in 1.016 seconds give 60.04, shown as "60 fps".
            if (auto box = text.lock())
                box->setString(toText(std::lround(frames / seconds)) + " fps");
            start = Clock::now();
            frames = 0;
        }
    });
}

void FpsOverlay::setNav(NavState& nav) {
    nav.pushLayer(mLayer);
}

std::shared_ptr<FpsOverlay> makeFps(Context& context) {
    return std::make_shared<FpsOverlay>(context);
}

NIMBO_MODULE("objects.fps") {}

} // namespace nimbo
