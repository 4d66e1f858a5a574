#pragma once
// A developer aid that nothing in the game starts: a frame-rate readout near
// the bottom-right corner of the screen.
#include "common/objects/context.h"
#include "common/objects/layer.h"

#include <memory>

namespace nimbo {

class NavState;
class Textbox;
class Thread;

class FpsOverlay {
  public:
    explicit FpsOverlay(Context& context);
    // Pushes the overlay's layer onto the screen.
    void setNav(NavState& nav);
    const std::shared_ptr<Layer>& getLayer() const { return mLayer; }
    const std::shared_ptr<Textbox>& getText() const { return mText; }

  private:
    std::shared_ptr<Layer> mLayer;
    std::shared_ptr<Textbox> mText;
    std::shared_ptr<Thread> mThread;
};

// Makes the readout in the context: a layer with one text box that a thread
// sets every frame to the measured frame rate, a whole number and " fps".
std::shared_ptr<FpsOverlay> makeFps(Context& context);

} // namespace nimbo
