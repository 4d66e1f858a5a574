#include "engine/renderTable.h"

#include "engine/host.h"
#include "engine/loop.h"

namespace engine {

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
    Batch batch(renderer);
    // A copy: drawing must not be disturbed by a rebuild during it.
    std::vector<std::shared_ptr<Layer>> layers = mLayers;
    for (const auto& layer : layers)
        if (layer) layer->draw(batch);
}

void RenderTable::attach(Loop& loop) {
    if (mHook) loop.removeHook(mHook);
    mHook =
        loop.addHook(Phase::Draw, [this](double) { draw(Host::instance().display().renderer()); });
}

void RenderTable::clear() {
    mLayers.clear();
    mRebuilds = 0;
}

} // namespace engine
