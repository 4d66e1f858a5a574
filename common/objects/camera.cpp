/*
 * Makes an orthographic camera whose engine camera is also the node of its transform, so moving
 * the transform moves the view.
 */
#include "common/objects/camera.h"

#include "common/objects/contextMgr.h"

namespace nimbo {

namespace {
std::shared_ptr<engine::OrthoCamera> makeCamera() {
    return std::make_shared<engine::OrthoCamera>();
}
} // namespace

Camera::Camera() : Transform(makeCamera()) {
    // The base is built before mCamera, so the camera goes in as its node and is fetched back here
    // with its real type.
    mCamera = std::static_pointer_cast<engine::OrthoCamera>(nodePtr());
    getClassName.override([](const auto&) { return std::string("camera"); });
}

void Camera::setFarPlane(std::optional<double> farPlane) {
    mCamera->setFarPlane(farPlane.value_or(-1));
}

void Camera::setNearPlane(std::optional<double> nearPlane) {
    mCamera->setNearPlane(nearPlane.value_or(1));
}

NIMBO_MODULE("common.objects.camera") {
    contextMgr.registerFactoryMethod(newCamera, [](Context& context) {
        auto camera = std::make_shared<Camera>();
        decorateDragObject(*camera);
        decorateTransform(context, *camera);
        // The camera moves against the finger.
        for (Op<void(double, double)>* op : {&camera->dragDown, &camera->dragMove, &camera->dragUp})
            op->override([](const Op<void(double, double)>::Super& super, double x, double y) {
                // All three points are negated alike: x going from 100 to 110 arrives as -100 to
                // -110, a step of -10.
                super(-x, -y);
            });
        camera->setNearPlane();
        camera->setFarPlane();
        return camera;
    });
}

} // namespace nimbo
