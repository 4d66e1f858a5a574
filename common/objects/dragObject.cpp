// Drag-to-move: the object follows the finger in window units.
#include "common/libs/log.h"
#include "common/objects/transform.h"

namespace nimbo {

// Turns dragDown, dragMove and dragUp into movement by keeping the last drag point in mDragPoint.
// Down sets it, a move adds the difference from it and then replaces it, and up or destroy empties
// it, so a move counts only between a down and an up.
void decorateDragObject(Transform& object) {
    object.destroy.overrideMethod([](BaseObject& self, const Op<void()>::Super& super) {
        log::resv("destroy drag object decoration");
        super();
        static_cast<Transform&>(self).mDragPoint.reset();
    });
    object.dragDown.method([](BaseObject& self, double x, double y) {
        static_cast<Transform&>(self).mDragPoint = engine::Vec2{x, y};
    });
    object.dragMove.method([](BaseObject& self, double x, double y) {
        auto& object = static_cast<Transform&>(self);
        if (!object.mDragPoint) return; // no drag under way
        // A move from (10, 20) to (13, 26) adds (3, -6): the y step changes sign.
        object.addLoc(x - object.mDragPoint->x, -(y - object.mDragPoint->y));
        object.mDragPoint = engine::Vec2{x, y};
    });
    object.dragUp.method(
        [](BaseObject& self, double, double) { static_cast<Transform&>(self).mDragPoint.reset(); });
}

NIMBO_MODULE("common.objects.dragObject") {}

} // namespace nimbo
