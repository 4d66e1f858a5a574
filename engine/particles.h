#pragma once
// A particle system: a fixed pool of particles, each a handful of numbers that
// one particle state sets at birth and advances at every step, drawn as
// sprites of one deck. The system is an action (stepped in the loop's action
// stage from start() on) and a deck: a prop showing it draws every live
// particle, in birth order, through the prop's own transform and colour.
#include "engine/action.h"
#include "engine/deck.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// How one particle is drawn: a sprite of the system's deck placed, turned (in
// degrees) and scaled in the prop's own space, in a premultiplied colour.
struct ParticleSprite {
    Vec2 loc;
    double rot = 0;
    Vec2 scl{1, 1};
    Color color;
    int index = 1;
};

struct Particle {
    double age = 0;  // seconds since birth
    double life = 0; // seconds it lives; it dies once its age reaches this
    Vec2 origin;     // where it was emitted
    std::vector<double> values;
    ParticleSprite sprite;
};

// What every particle of a system does: `birth` sets a new particle's life,
// values and sprite (its origin and age are set before); `step` advances a
// live particle whose age has already grown by dt. Either may be empty.
struct ParticleState {
    std::function<void(Particle& particle)> birth;
    std::function<void(Particle& particle, double dt)> step;
};

class ParticleSystem : public Action, public Deck {
  public:
    // Room for `capacity` live particles of `values` numbers each.
    ParticleSystem(int capacity, int values);

    void setState(ParticleState state) { mState = std::move(state); }
    void setSpriteDeck(std::shared_ptr<Deck> deck) { mSprites = std::move(deck); }
    const std::shared_ptr<Deck>& spriteDeck() const { return mSprites; }

    // Gives birth to `count` particles at (x, y) in the prop's own space. When
    // the pool is full the oldest particles make room.
    void emit(double x, double y, int count);

    int capacity() const { return mCapacity; }
    // The live particles, oldest first.
    const std::vector<Particle>& particles() const { return mLive; }

    std::string className() const override { return "particle system"; }
    void draw(DrawTarget& target, int index) const override;
    // No bounds: the particles fly where they like.
    std::optional<Rect> bounds(int) const override { return std::nullopt; }

  protected:
    // Steps every live particle; a system never finishes by itself.
    bool step(double dt) override;

  private:
    int mCapacity;
    int mValues;
    ParticleState mState;
    std::shared_ptr<Deck> mSprites;
    std::vector<Particle> mLive;
};

} // namespace engine
