#pragma once
// Debug drawing of a physics world: a deck whose prop, put on a layer, outlines
// every fixture of the world in world units (the prop stays at the origin).
#include "engine/deck.h"
#include "engine/physics.h"

#include <memory>

namespace engine {

// Outlines in the colour given; the deck draws nothing once the world is gone.
std::shared_ptr<DrawDeck> physicsDebugDeck(std::weak_ptr<PhysicsWorld> world,
                                           Color color = {0, 1, 0, 1});

} // namespace engine
