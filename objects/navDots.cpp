/*
 * Keeps a row of grey children at a requested count and lays a white one over the dot the cursor
 * names. Changes of count, cursor or spacing end in layOut, which works out the positions afresh.
 * Instances must come from create, since it sets the owner context and the white dot that setCount
 * relies on.
 */
#include "objects/navDots.h"

#include "common/objects/contextMgr.h"

#include <algorithm>

namespace nimbo {

NavDots::NavDots() {
    getClassName.override([](const auto&) { return std::string("nav dots"); });
}

std::shared_ptr<Prop> NavDots::makeDot(const char* image) {
    auto dot = newProp(*mOwner);
    dot->loadTexture(image, 16, 16);
    if (mLayer) dot->setLayer(mLayer);
    return dot;
}

void NavDots::setCount(int n) {
    if (destroyed()) return;
    n = std::max(n, 1);
    while (int(mGrey.size()) > n) {
        removeChild(*mGrey.back());
        mGrey.back()->destroy();
        mGrey.pop_back();
    }
    while (int(mGrey.size()) < n) {
        mGrey.push_back(makeDot(kGreyDot));
        insertChild(mGrey.back());
    }
    // The white dot joins the group here and not in create, so it is no child until a count is
    // set.
    insertChild(mWhite);
    // Shrinking from 5 dots to 3 with the cursor on 5 moves it to 3.
    mCursor = std::min(mCursor, n);
    layOut();
}

void NavDots::setCursor(int i) {
    mCursor = i;
    layOut();
}

void NavDots::setSpacing(double spacing) {
    mSpacing = spacing;
    layOut();
}

void NavDots::setLayer(const std::shared_ptr<Layer>& layer) {
    mLayer = layer;
    for (const auto& dot : mGrey)
        dot->setLayer(layer);
    if (mWhite) mWhite->setLayer(layer);
}

void NavDots::layOut() {
    const int count = int(mGrey.size());
    // Three dots at spacing 40 land at -40, 0 and 40.
    for (int i = 0; i < count; ++i)
        mGrey[i]->setLoc(-(count - 1) * mSpacing / 2 + i * mSpacing, 0);
    // A cursor outside the row is kept, but the white dot stays where it was.
    if (mWhite && mCursor >= 1 && mCursor <= count) {
        engine::Vec2 at = mGrey[mCursor - 1]->getLoc();
        mWhite->setLoc(at.x, at.y);
    }
}

std::shared_ptr<NavDots> NavDots::create(Context& context) {
    auto dots = std::make_shared<NavDots>();
    setUpGroup(context, *dots);
    NavDots* d = dots.get();
    d->mOwner = &context;
    d->mWhite = d->makeDot(kWhiteDot);
    d->mWhite->setPriority(1);
    d->destroy.override([d](const Op<void()>::Super& super) {
        super();
        d->mGrey.clear();
        d->mWhite.reset();
        d->mLayer.reset();
    });
    return dots;
}

NIMBO_MODULE("objects.navDots") {
    contextMgr.registerFactoryMethod(newNavDots, NavDots::create);
}

} // namespace nimbo
