#pragma once
// The render table: the layers drawn each frame, bottom first. It changes only
// when it is set again; the layers themselves are held, not copies, so their
// props may change between rebuilds.
#include "engine/layer.h"

#include <memory>
#include <vector>

struct SDL_Renderer;

namespace engine {

class Loop;

class RenderTable {
  public:
    RenderTable();
    ~RenderTable(); // where the batch is a complete type
    static RenderTable& instance();

    // Replaces the table (a layer may appear more than once).
    void setLayers(std::vector<std::shared_ptr<Layer>> layers);
    const std::vector<std::shared_ptr<Layer>>& layers() const { return mLayers; }
    // How many times the table was set (for checks that it is rebuilt only on request).
    int rebuilds() const { return mRebuilds; }

    // Draws the table onto a renderer.
    void draw(SDL_Renderer* renderer) const;
    // Draws the table onto the host's display in the loop's draw stage; calling
    // it again (after a loop reset) replaces the earlier hook.
    void attach(Loop& loop);
    // Empties the table (tests).
    void clear();

  private:
    std::vector<std::shared_ptr<Layer>> mLayers;
    int mRebuilds = 0;
    int mHook = 0;
    mutable std::unique_ptr<Batch> mBatch;
};

} // namespace engine
