/*
 * Keeps the live particles in one vector ordered by birth: emit appends at the back and drops from
 * the front, step ages them and removes the dead, and draw walks the list in that order. The
 * state's callbacks supply life and motion, so setState has to come before emit.
 */
#include "engine/particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

ParticleSystem::ParticleSystem(int capacity, int values)
    : mCapacity(std::max(capacity, 0)), mValues(std::max(values, 0)) {
    mLive.reserve(std::size_t(mCapacity));
}

void ParticleSystem::emit(double x, double y, int count) {
    count = std::min(count, mCapacity);
    if (count <= 0) return;
    // Capacity 100 with 90 live and 25 asked gives an excess of 15. As count was capped first, the
    // excess cannot pass the number of live particles.
    const int excess = int(mLive.size()) + count - mCapacity;
    if (excess > 0) mLive.erase(mLive.begin(), mLive.begin() + excess);
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.origin = {x, y};
        p.values.assign(std::size_t(mValues), 0.0);
        p.sprite.loc = p.origin;
        if (mState.birth) mState.birth(p);
        mLive.push_back(std::move(p));
    }
}

bool ParticleSystem::step(double dt) {
    for (Particle& p : mLive) {
        p.age += dt;
        if (p.age < p.life && mState.step) mState.step(p, dt);
    }
    std::erase_if(mLive, [](const Particle& p) { return p.age >= p.life; });
    return false;
}

void ParticleSystem::draw(DrawTarget& target, int) const {
    if (!mSprites) return;
    for (const Particle& p : mLive) {
        const ParticleSprite& s = p.sprite;
        const double r = s.rot * std::numbers::pi / 180.0;
        const double cs = std::cos(r), sn = std::sin(r);
        const Affine local{cs * s.scl.x, sn * s.scl.x, -sn * s.scl.y,
                           cs * s.scl.y, s.loc.x,      s.loc.y};
        DrawTarget one{target.batch, target.toWindow * local, target.color * s.color};
        mSprites->draw(one, s.index);
    }
}

} // namespace engine
