#pragma once
// A developer aid that nothing in the game starts: where players touched on
// one question, drawn from a comma-separated export of its "play_" events.
#include "common/objects/context.h"
#include "common/objects/layer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nimbo {

class NavState;

class HeatmapOverlay {
  public:
    // One touched cell: grid column and row (64 x 64 window units, from 1),
    // how many touches and their share in percent.
    struct Cell {
        int column = 0, row = 0;
        double count = 0, percent = 0;
    };

    explicit HeatmapOverlay(Context& context);

    // Reads the export: the event label and the column label from its second
    // line (the game then opens directly on that question), the cells from
    // the fifth line on, busiest first. Records without coordinates are
    // logged and dropped. Raises an error naming the file and the line for a
    // file that is not such an export.
    void loadCsv(const std::string& filename);
    // Pushes the layer onto the screen and draws a half-transparent backing
    // and a square per cell, from blue (quiet) to red (busiest), with its
    // share as text.
    void setNav(NavState& nav);

    const std::vector<Cell>& getCells() const { return mCells; }
    const std::shared_ptr<Layer>& getLayer() const { return mLayer; }

  private:
    Context* mContext;
    std::shared_ptr<Layer> mLayer;
    std::vector<Cell> mCells;
};

// Makes the overlay in the context.
std::shared_ptr<HeatmapOverlay> makeHeatmap(Context& context);

} // namespace nimbo
