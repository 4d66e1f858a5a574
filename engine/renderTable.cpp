#include "engine/renderTable.h"

#include "engine/batch.h"
#include "engine/host.h"
#include "engine/loop.h"

namespace engine {

RenderTable::RenderTable() = default;
RenderTable::~RenderTable() = default;

RenderTable& RenderTable::instance() {
    static RenderTable table;
    return table;
}

void RenderTable::setLayers(std::vector<std::shared_ptr<Layer>> layers) {
    mLayers = std::move(layers);
    ++mRebuilds;
}

void RenderTable::draw(SDL_Renderer* renderer) const {
    if (!renderer) return;
    // One batch kept from frame to frame, so its buffers are not grown anew.
    if (!mBatch || mBatch->renderer() != renderer) mBatch = std::make_unique<Batch>(renderer);
    // A copy: drawing must not be disturbed by a rebuild during it.
    std::vector<std::shared_ptr<Layer>> layers = mLayers;
    for (const auto& layer : layers)
        if (layer) layer->draw(*mBatch);
    mBatch->flush();
}

void RenderTable::attach(Loop& loop) {
    if (mHook) loop.removeHook(mHook);
    mHook =
        loop.addHook(Phase::Draw, [this](double) { draw(Host::instance().display().renderer()); });
}

void RenderTable::clear() {
    mLayers.clear();
    mBatch.reset();
    mRebuilds = 0;
}

} // namespace engine
