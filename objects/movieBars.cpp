/*
 * Places two black rectangles just beyond the screen's edges and slides them in, holding the
 * calling coroutine until they arrive. Both show and hide go through removeBars, so one object has
 * at most one pair.
 */
#include "objects/movieBars.h"

#include "common/libs/util.h"
#include "common/objects/contextMgr.h"
#include "common/objects/rect.h"
#include "common/platform/environment.h"

namespace nimbo {

MovieBars::MovieBars(Context& context) : mOwner(context) {
    mLayer = newLayer(context);
    // The bars go before the layer they were put on is released.
    destroy.override([this](const Op<void()>::Super& super) {
        super();
        removeBars();
        mLayer.reset();
    });
}

void MovieBars::removeBars() {
    if (mTop) mTop->destroy();
    if (mBottom) mBottom->destroy();
    mTop.reset();
    mBottom.reset();
}

void MovieBars::show() {
    print("movieBars:show");
    if (destroyed()) return;
    removeBars();
    const double halfX = SCREEN_UNITS_X / 2, halfY = SCREEN_UNITS_Y / 2;
    auto makeBar = [this, halfX](double y1, double y2) {
        auto bar = newRect(mOwner);
        bar->setColor(0, 0, 0, 1);
        bar->setBounds(-halfX, y1, halfX, y2);
        bar->setLayer(mLayer);
        return bar;
    };
    // With a screen 480 units high, the top bar starts at 288 to 240 and ends at 240 to 192; the
    // bottom bar mirrors it.
    mTop = makeBar(halfY + kBarHeight, halfY);
    mBottom = makeBar(-halfY, -halfY - kBarHeight);
    mTop->moveLoc(0, -kBarHeight, 0.75, engine::Ease::Linear);
    auto rise = mBottom->moveLoc(0, kBarHeight, 0.75, engine::Ease::Linear);
    // Both slides start together and last equally long, so waiting for one is enough.
    util::wait(rise);
}

void MovieBars::hide() {
    print("movieBars:hide");
    removeBars();
}

NIMBO_MODULE("objects.movieBars") {
    contextMgr.registerFactoryMethod(
        newMovieBars, [](Context& context) { return std::make_shared<MovieBars>(context); });
}

} // namespace nimbo
