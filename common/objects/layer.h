#pragma once
// A Layer: an engine layer on the global viewport, with an optional Camera.
// Its props are drawn in ascending priority while the layer is in the render
// table; its partition lists the props in a rectangle for touch routing.
#include "common/objects/camera.h"
#include "common/objects/context.h"
#include "engine/layer.h"

#include <memory>
#include <vector>

namespace nimbo {

class Prop;

class Layer : public BaseObject {
  public:
    Layer();
    engine::Layer& engineLayer() const { return *mLayer; }
    const std::shared_ptr<engine::Layer>& engineLayerPtr() const { return mLayer; }

    std::shared_ptr<Camera> getCamera() const { return mCamera; }
    // Remembers the camera and views the layer through it (none: no camera).
    void setCamera(std::shared_ptr<Camera> camera);
    // The engine's sort weights (kept; the partition sorts by priority).
    void setSortScale(double x, double y, double priority);

    // A point as touchMgr publishes it (after its device scaling, which is
    // undone here) to world units through the viewport and camera.
    engine::Vec2 wndToWorld(double x, double y) const;
    // A world point to raw device window coordinates (what simulateEvent takes).
    engine::Vec2 worldToWnd(double x, double y) const;

    // The prop objects whose world bounds overlap the world rectangle, topmost
    // first (descending priority). Hidden props are not in the layer.
    std::vector<std::shared_ptr<Prop>> propsInRect(const engine::Rect& world) const;

  private:
    std::shared_ptr<engine::Layer> mLayer;
    std::shared_ptr<Camera> mCamera;
    double mSortScale[3] = {0, 0, 1};
};

inline const FactoryMethod<Layer> newLayer{"newLayer"};

// An object that has layers (a nav state, an object pushed on a navigation
// stack): its layers in push order, later ones drawn above.
class HasLayers {
  public:
    virtual ~HasLayers() = default;
    virtual std::vector<std::shared_ptr<Layer>> getLayers() const = 0;
};

// The layers of an object, and whether it has any list of layers at all.
std::vector<std::shared_ptr<Layer>> layersOf(const BaseObject& object);
bool hasLayers(const BaseObject& object);

// The device scaling that touchMgr applies to published touches (2 on an
// iPhone without a retina display, 0.5 on a retina iPad, else 1).
double touchScale();

} // namespace nimbo
