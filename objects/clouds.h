#pragma once
// Four cloud pictures that drift slowly to the right and wrap around behind
// the fail, checkpoint and options screens. They take no touches.
#include "common/objects/prop.h"
#include "common/objects/thread.h"

#include <array>
#include <memory>

namespace nimbo {

class Clouds : public BaseObject {
  public:
    // One cloud's picture, start place, step per frame, wrap limit and wrap move.
    struct Cloud {
        int sprite;
        double x, y;
        double step;
        double limit;
        double wrap;
    };
    static const std::array<Cloud, 4> kClouds;
    static constexpr const char* kSheet = "resources/menus/clouds.fla";

    explicit Clouds(Context& context);

    // Puts the four clouds on the layer.
    void setLayer(const std::shared_ptr<Layer>& layer);
    // Starts the drift on the widget's thread; after stop it resumes from
    // where the clouds stand.
    void play();
    // Stops the drift; the clouds stay where they are.
    void stop() override;
    // The clouds, in the order of kClouds.
    const std::array<std::shared_ptr<Prop>, 4>& getClouds() const { return mClouds; }

  private:
    void drift();

    std::array<std::shared_ptr<Prop>, 4> mClouds;
    std::shared_ptr<Thread> mThread;
};

inline const FactoryMethod<Clouds> newClouds{"newClouds"};

} // namespace nimbo
