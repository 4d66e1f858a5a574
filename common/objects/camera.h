#pragma once
// A Camera: an orthographic engine camera with a transform; dragging moves it
// against the finger, so the scene seems to follow the finger.
#include "common/objects/transform.h"
#include "engine/orthoCamera.h"

namespace nimbo {

class Camera : public Transform {
  public:
    Camera();
    engine::OrthoCamera& camera() const { return *mCamera; }
    const std::shared_ptr<engine::OrthoCamera>& cameraPtr() const { return mCamera; }
    // Sets the far plane (-1 when absent) and the near plane (1 when absent).
    void setFarPlane(std::optional<double> farPlane = std::nullopt);
    void setNearPlane(std::optional<double> nearPlane = std::nullopt);

  private:
    std::shared_ptr<engine::OrthoCamera> mCamera;
};

inline const FactoryMethod<Camera> newCamera{"newCamera"};

} // namespace nimbo
