/*
 * Keeps shared props in one list and draws or searches it through a viewport and camera. Each prop
 * stores its layer, slot and serial, which lets removal go straight to its entry and leave a gap.
 * Closing gaps and sorting wait until props() is called, and both draw and propsInRect read the
 * list through it.
 */
#include "engine/layer.h"

#include "engine/batch.h"
#include "engine/debugDraw.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace engine {

// Props are shared and may outlive the layer, so their back pointers are cleared here.
Layer::~Layer() {
    for (auto& p : mProps)
        if (p) p->mLayer = nullptr;
}

void Layer::insertProp(const std::shared_ptr<Prop>& prop) {
    if (!prop || prop->mLayer == this) return;
    if (prop->mLayer) prop->mLayer->removeProp(prop.get());
    prop->mLayer = this;
    // std::sort is not stable; the growing serial keeps props of equal priority in insertion
    // order.
    prop->mSerial = mNextSerial++;
    // With 5 entries this compacts from 3 gaps on. It comes before the new slot is taken from the
    // list's size.
    if (mVacant > mProps.size() / 2) compact();
    // Appending keeps the order when the new prop is on top, as it mostly is.
    if (!mProps.empty() && mProps.back()->mPriority > prop->mPriority) mSorted = false;
    prop->mSlot = mProps.size();
    mProps.push_back(prop);
}

void Layer::removeProp(Prop* prop) {
    if (!contains(prop)) return;
    prop->mLayer = nullptr;
    const std::size_t slot = prop->mSlot;
    if (slot >= mProps.size() || mProps[slot].get() != prop) return;
    // Kept until the list is consistent: the last reference may go with it.
    std::shared_ptr<Prop> removed = std::move(mProps[slot]);
    // Counted before trimming, because the loop below uncounts each gap it pops. With A, gap, C,
    // removing C makes two gaps; both are popped and the count is 0 again.
    ++mVacant;
    // The list never ends in a gap, so its last entry is the top prop.
    while (!mProps.empty() && !mProps.back()) {
        mProps.pop_back();
        --mVacant;
    }
}

void Layer::compact() const {
    if (mVacant > 0) std::erase(mProps, nullptr);
    mVacant = 0;
    for (std::size_t i = 0; i < mProps.size(); ++i)
        mProps[i]->mSlot = i;
}

const std::vector<std::shared_ptr<Prop>>& Layer::props() const {
    // Gaps must go before the sort, whose comparison dereferences both entries.
    if (mVacant > 0) compact();
    if (!mSorted) {
        std::sort(mProps.begin(), mProps.end(), [](const auto& a, const auto& b) {
            return a->mPriority != b->mPriority ? a->mPriority < b->mPriority
                                                : a->mSerial < b->mSerial;
        });
        mSorted = true;
        // No gaps are left here; this call renumbers the slots that sorting changed.
        compact();
    }
    return mProps;
}

std::vector<Prop*> Layer::propsInRect(const Rect& world) const {
    std::vector<Prop*> found;
    const auto& all = props();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (!*it) continue;
        std::optional<Rect> b = (*it)->worldBounds();
        if (b && b->overlaps(world)) found.push_back(it->get());
    }
    return found;
}

Affine Layer::worldToWindow() const {
    Viewport v = mViewport ? *mViewport : Viewport();
    double sx = v.pixelsPerUnitX(), sy = v.pixelsPerUnitY();
    // World y points up and window y down, hence -sy. With a 960x640 viewport at (0, 0) and 2
    // pixels per unit, world (10, 20) lands on (500, 280) without a camera.
    Affine view{sx, 0, 0, -sy, v.x() + v.width() * 0.5, v.y() + v.height() * 0.5};
    return mCamera ? view * mCamera->worldMatrix().inverse() : view;
}

Vec2 Layer::wndToWorld(Vec2 window) const {
    return worldToWindow().inverse().apply(window);
}

Vec2 Layer::worldToWnd(Vec2 world) const {
    return worldToWindow().apply(world);
}

namespace {
void drawOutline(Batch& batch, const Prop& prop, const Affine& worldToWindow) {
    std::optional<Rect> b = prop.bounds();
    if (!b) return;
    const DebugOutlines& o = debugOutlines();
    DrawTarget target{batch, worldToWindow * prop.worldMatrix(), Color{}};
    Canvas canvas(target);
    canvas.setColor(
        {o.color[0] * o.color[3], o.color[1] * o.color[3], o.color[2] * o.color[3], o.color[3]});
    canvas.setPenWidth(o.lineWidth);
    canvas.strokeRect(*b);
}
} // namespace

void Layer::draw(Batch& batch) const {
    if (!mViewport || size() == 0) return;
    // Nothing is drawn outside the viewport (the letterbox bars stay clear).
    batch.flush();
    // Rounded outwards to whole pixels: x 10.5 with width 100 clips from 10 to 111.
    const Viewport& v = *mViewport;
    int x0 = int(std::floor(v.x())), y0 = int(std::floor(v.y()));
    SDL_Rect clip{x0, y0, int(std::ceil(v.x() + v.width())) - x0,
                  int(std::ceil(v.y() + v.height())) - y0};
    SDL_RenderSetClipRect(batch.renderer(), &clip);
    Affine toWindow = worldToWindow();
    // A prop taken out while the list is walked leaves an empty slot.
    for (const auto& p : props())
        if (p) p->draw(batch, toWindow);
    if (debugOutlines().enabled)
        for (const auto& p : props())
            if (p) drawOutline(batch, *p, toWindow);
    // The batch must be flushed while the clip is still set, or its remaining content would be
    // drawn unclipped.
    batch.flush();
    SDL_RenderSetClipRect(batch.renderer(), nullptr);
}

} // namespace engine
