#pragma once
// A layer: props drawn in ascending priority through a viewport and an
// optional camera, and a partition that lists the props in a rectangle.
#include "engine/histogram.h"
#include "engine/orthoCamera.h"
#include "engine/prop.h"
#include "engine/viewport.h"

#include <memory>
#include <vector>

struct SDL_Renderer;

namespace engine {

class Layer {
  public:
    Layer() = default;
    ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Sets the viewport drawn into (default none: nothing is drawn).
    void setViewport(std::shared_ptr<Viewport> viewport) { mViewport = std::move(viewport); }
    const std::shared_ptr<Viewport>& viewport() const { return mViewport; }
    // Sets the camera (default none: the world's origin at the viewport's centre).
    void setCamera(std::shared_ptr<OrthoCamera> camera) { mCamera = std::move(camera); }
    const std::shared_ptr<OrthoCamera>& camera() const { return mCamera; }

    // Puts a prop into this layer, taking it out of any other; again into the
    // same layer does nothing. See removeProp.
    void insertProp(const std::shared_ptr<Prop>& prop);
    // Takes a prop out, in constant time; a prop not in this layer is ignored.
    void removeProp(Prop* prop);
    bool contains(const Prop* prop) const { return prop && prop->mLayer == this; }
    std::size_t size() const { return mProps.size() - mVacant; }
    // The props in drawing order (ascending priority, then insertion order).
    const std::vector<std::shared_ptr<Prop>>& props() const;

    // The partition's query: the props whose world bounds overlap the world
    // rectangle, topmost first (descending priority, later insertion first).
    std::vector<Prop*> propsInRect(const Rect& world) const;

    // Window pixels to world units through the viewport and camera, and back.
    Vec2 wndToWorld(Vec2 window) const;
    Vec2 worldToWnd(Vec2 world) const;
    // World to window pixels as a matrix.
    Affine worldToWindow() const;

    // Draws every prop into the batch; nothing without a viewport.
    void draw(Batch& batch) const;

  private:
    friend class Prop;
    void markUnsorted() { mSorted = false; }
    // Closes the gaps removals left and renumbers the props' slots.
    void compact() const;
    std::shared_ptr<Viewport> mViewport;
    std::shared_ptr<OrthoCamera> mCamera;
    mutable std::vector<std::shared_ptr<Prop>> mProps;
    mutable bool mSorted = true;
    // Removed props leave an empty slot, closed at the next read of the list
    // (or when half the list is empty), so emptying a layer is linear.
    mutable std::size_t mVacant = 0;
    std::uint64_t mNextSerial = 0;
    Counted mCounted{"layer"};
};

} // namespace engine
