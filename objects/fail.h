#pragma once
// The fail stamp of every question's fail state: "resources/menus/failStamp.png"
// slamming in from four times its size while it fades in, coming to rest where
// the fail screen shows the same image, with a buzz. The one buzz of the run is
// made by the first stamp and outlives the context that made it: emptying a
// stamp's context stops a sounding buzz but never releases it.
#include "common/objects/prop.h"
#include "common/objects/sound.h"

namespace nimbo {

class Fail : public Prop {
  public:
    static constexpr const char* kImage = "resources/menus/failStamp.png";
    static constexpr double kWidth = 462, kHeight = 256;
    // Where and at what scale the stamp comes to rest (the fail screen's too).
    static constexpr double kRestX = -6, kRestY = 32, kRestScale = 1.464375;

    Fail();
    static std::shared_ptr<Fail> create(Context& context);

    // The run's buzz (none before the first stamp).
    static std::shared_ptr<Sound> getBuzz();
    // Forgets the buzz (tests, whose contexts do not last the run).
    static void resetBuzz();
};

inline const FactoryMethod<Fail> newFail{"newFail"};

} // namespace nimbo
