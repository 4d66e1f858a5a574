/*
 * Wraps an engine layer that is bound to the global viewport when it is built, and hands points
 * and rectangles on to it. The camera is held twice, here and in the engine layer, so setCamera
 * and destroy change both together. Layers of other objects are found by a cast to HasLayers, so
 * an object of another kind yields an empty list.
 */
#include "common/objects/layer.h"

#include "common/objects/contextMgr.h"
#include "common/objects/prop.h"
#include "common/platform/environment.h"
#include "engine/device.h"

namespace nimbo {

double touchScale() {
    if (IOS && !IPAD && !engine::device().retina) return 2;
    if (IPAD && engine::device().retina) return 0.5;
    return 1;
}

Layer::Layer() : mLayer(std::make_shared<engine::Layer>()) {
    mLayer->setViewport(viewport);
    getClassName.override([](const auto&) { return std::string("layer"); });
    destroy.override([this](const Op<void()>::Super& super) {
        super();
        mCamera.reset();
        mLayer->setCamera(nullptr);
    });
}

void Layer::setCamera(std::shared_ptr<Camera> camera) {
    mCamera = std::move(camera);
    mLayer->setCamera(mCamera ? mCamera->cameraPtr() : nullptr);
}

void Layer::setSortScale(double x, double y, double priority) {
    mSortScale[0] = x;
    mSortScale[1] = y;
    mSortScale[2] = priority;
}

engine::Vec2 Layer::wndToWorld(double x, double y) const {
    double s = touchScale();
    // Undoes the published scaling: at a scale of 2 a published x of 100 is window x 50, at 0.5 it
    // is 200.
    return mLayer->wndToWorld({x / s, y / s});
}

engine::Vec2 Layer::worldToWnd(double x, double y) const {
    return mLayer->worldToWnd({x, y});
}

std::vector<std::shared_ptr<Prop>> Layer::propsInRect(const engine::Rect& world) const {
    std::vector<std::shared_ptr<Prop>> props;
    // The owner is cast without a check, so an owner set on a prop of this layer must be a Prop.
    for (engine::Prop* p : mLayer->propsInRect(world))
        if (auto owner = std::static_pointer_cast<Prop>(p->owner())) props.push_back(owner);
    return props;
}

std::vector<std::shared_ptr<Layer>> layersOf(const BaseObject& object) {
    auto* owner = dynamic_cast<const HasLayers*>(&object);
    return owner ? owner->getLayers() : std::vector<std::shared_ptr<Layer>>{};
}

bool hasLayers(const BaseObject& object) {
    return dynamic_cast<const HasLayers*>(&object);
}

NIMBO_MODULE("common.objects.layer") {
    contextMgr.registerFactoryMethod(newLayer, [](Context&) { return std::make_shared<Layer>(); });
}

} // namespace nimbo
