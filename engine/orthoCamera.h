#pragma once
// An orthographic camera: its transform places the view in the world, so the
// layer shows the world through the camera's inverse transform.
#include "engine/transform.h"

namespace engine {

class OrthoCamera : public Transform {
  public:
    // Clip planes of the orthographic view (defaults: near 1, far -1). The
    // scene is flat, so they are kept for the record only.
    void setNearPlane(double nearPlane) { mNear = nearPlane; }
    void setFarPlane(double farPlane) { mFar = farPlane; }
    double nearPlane() const { return mNear; }
    double farPlane() const { return mFar; }

  private:
    double mNear = 1, mFar = -1;
};

} // namespace engine
