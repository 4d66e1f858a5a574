/*
 * Builds four cloud props from one shared sprite deck and moves them on a single thread that
 * belongs to this object. play hands drift to that thread and does nothing while it is running;
 * drift never returns, so the motion ends only from outside, through stop or destroy.
 */
#include "objects/clouds.h"

#include "common/libs/util.h"
#include "common/objects/contextMgr.h"
#include "common/objects/spriteDeck.h"

namespace nimbo {

const std::array<Clouds::Cloud, 4> Clouds::kClouds = {{
    {3, -500, 250, 0.5, 600, -1220},
    {2, 300, 100, 0.35, 670, -1320},
    {4, -400, 0, 0.35, 760, -1550},
    {1, -200, -200, 0.15, 720, -1450},
}};

Clouds::Clouds(Context& context) {
    getClassName.override([](const auto&) { return std::string("clouds"); });
    auto deck = loadSpriteDeck(context, kSheet);
    for (std::size_t i = 0; i < kClouds.size(); ++i) {
        auto cloud = newProp(context);
        cloud->setDeck(deck);
        cloud->setIndex(kClouds[i].sprite);
        cloud->setLoc(kClouds[i].x, kClouds[i].y);
        mClouds[i] = cloud;
    }
    mThread = newThread(context);
    destroy.override([this](const Op<void()>::Super& super) {
        // The thread stops before the clouds are dropped, because drift uses every entry of
        // mClouds without a null test.
        if (mThread) mThread->stop();
        super();
        mClouds = {};
        mThread.reset();
    });
}

void Clouds::setLayer(const std::shared_ptr<Layer>& layer) {
    for (const auto& cloud : mClouds)
        if (cloud) cloud->setLayer(layer);
}

void Clouds::play() {
    if (mThread && !mThread->isRunning()) mThread->run([this] { drift(); });
}

void Clouds::stop() {
    if (mThread) mThread->stop();
}

void Clouds::drift() {
    for (;;) {
        util::wait();
        for (std::size_t i = 0; i < kClouds.size(); ++i)
            mClouds[i]->addLoc(kClouds[i].step, 0);
        // The first cloud reaches 600, which is not past its limit; the next step makes it 600.5,
        // and adding -1220 puts it at -619.5.
        for (std::size_t i = 0; i < kClouds.size(); ++i)
            if (mClouds[i]->getLoc().x > kClouds[i].limit) mClouds[i]->addLoc(kClouds[i].wrap, 0);
    }
}

NIMBO_MODULE("objects.clouds") {
    contextMgr.registerFactoryMethod(
        newClouds, [](Context& context) { return std::make_shared<Clouds>(context); });
}

} // namespace nimbo
