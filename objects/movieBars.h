#pragma once
// Two black letterbox bars that slide in from above and below the screen for
// a movie scene and vanish at its end.
#include "common/objects/context.h"
#include "common/objects/layer.h"

#include <memory>
#include <vector>

namespace nimbo {

class Rect;

class MovieBars : public BaseObject, public HasLayers {
  public:
    static constexpr double kBarHeight = 48;

    // Made by newMovieBars: hidden (no bars).
    explicit MovieBars(Context& context);

    // Prints "movieBars:show", makes both bars just outside the screen and
    // slides them 48 units inward in 0.75 seconds; returns when the slide is
    // done, so it must be called from a coroutine. Called while the bars are
    // shown it first removes them and slides in new ones.
    void show();
    // Prints "movieBars:hide" and destroys the bars that are present, at once.
    void hide();

    std::vector<std::shared_ptr<Layer>> getLayers() const override { return {mLayer}; }
    // The bars while shown, null otherwise (tests).
    std::shared_ptr<Rect> getTopBar() const { return mTop; }
    std::shared_ptr<Rect> getBottomBar() const { return mBottom; }

  private:
    void removeBars();

    Context& mOwner;
    std::shared_ptr<Layer> mLayer;
    std::shared_ptr<Rect> mTop, mBottom;
};

inline const FactoryMethod<MovieBars> newMovieBars{"newMovieBars"};

} // namespace nimbo
