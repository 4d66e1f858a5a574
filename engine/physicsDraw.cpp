#include "engine/physicsDraw.h"

namespace engine {

std::shared_ptr<DrawDeck> physicsDebugDeck(std::weak_ptr<PhysicsWorld> world, Color color) {
    auto deck = std::make_shared<DrawDeck>();
    // Bounds that hold any world the screen shows.
    deck->setRect({-1e6, -1e6, 1e6, 1e6});
    deck->setCallback([world = std::move(world), color](Canvas& canvas, int) {
        auto w = world.lock();
        if (!w) return;
        canvas.setColor(color);
        canvas.setPenWidth(2);
        for (const PhysicsOutline& outline : w->outlines())
            canvas.strokePolygon(outline.points); // an open edge's two points: one line
    });
    return deck;
}

} // namespace engine
