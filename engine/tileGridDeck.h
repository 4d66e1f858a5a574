#pragma once
// A deck that draws a tile grid: every cell shows a tile of one texture, cut
// by a tile layout. The prop's index is not used; the deck's bounds are the grid's.
#include "engine/deck.h"
#include "engine/tileGrid.h"

#include <memory>

namespace engine {

class TileGridDeck : public Deck {
  public:
    TileGridDeck(std::shared_ptr<Texture> texture, const TileLayout& layout)
        : mTexture(std::move(texture)), mLayout(layout) {}
    const std::shared_ptr<Texture>& texture() const { return mTexture; }
    const TileLayout& layout() const { return mLayout; }
    // Sets the grid shown (default none: nothing is drawn).
    void setGrid(std::shared_ptr<TileGrid> grid) { mGrid = std::move(grid); }
    const std::shared_ptr<TileGrid>& grid() const { return mGrid; }

    // Draws the cells that can be seen in the window.
    void draw(DrawTarget& target, int index) const override;
    // From (0, 0) to the grid's width and height in model units.
    std::optional<Rect> bounds(int index) const override;

  private:
    std::shared_ptr<Texture> mTexture;
    TileLayout mLayout;
    std::shared_ptr<TileGrid> mGrid;
};

} // namespace engine
