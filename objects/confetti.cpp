#include "objects/confetti.h"

#include "common/libs/util.h"
#include "common/objects/contextMgr.h"
#include "common/objects/spriteDeck.h"
#include "engine/ease.h"

#include <cmath>

namespace nimbo {

// Life 18 to 20 s, a fifth of the screen's width each way, a slow fall.
const ConfettiKind Confetti::kFalling{18, 20, 192, -15, -150, -128, -180, 0, 2.5, 0.08, 2};
// Life 6 to 8 s, a third of the width each way, a burst upwards that slows.
const ConfettiKind Confetti::kRising{6, 8, 320, 128, 386, 384, 512, 0.02, 1, 0.15, 24};

namespace {

// The numbers each particle keeps (its room holds kValues; the rest stay unused).
enum Value { TravelX, TravelY, Speed, Rise, Turn, Scale, Flutter, Red, Green, Blue, UsedValues };
static_assert(UsedValues <= Confetti::kValues);

// A value in -s to s that runs round: past s it comes back in at -s.
double cycled(double value, double s) {
    if (s <= 0) return 0;
    double r = std::fmod(value + s, 2 * s);
    if (r < 0) r += 2 * s;
    return r - s;
}

} // namespace

engine::ParticleState confettiState(const ConfettiKind& kind) {
    engine::ParticleState state;
    state.birth = [kind](engine::Particle& p) {
        auto& v = p.values;
        p.life = util::randomFloat(kind.lifeMin, kind.lifeMax);
        v[TravelX] = util::randomFloat(-kind.travelX, kind.travelX);
        v[TravelY] = util::randomFloat(kind.travelYMin, kind.travelYMax);
        v[Speed] = util::randomFloat(kind.speedMin, kind.speedMax);
        v[Turn] = util::randomFloat(-360, 360);
        v[Scale] = kind.scale;
        v[Flutter] = util::randomFloat(-kind.flutterRate, kind.flutterRate);
        v[Red] = util::randomFloat(0.5, 1);
        v[Green] = util::randomFloat(0.5, 1);
        v[Blue] = util::randomFloat(0.5, 1);
        p.sprite.index = util::randomInt(Confetti::kFirstSprite, Confetti::kLastSprite);
        p.sprite.scl = {kind.scale, kind.scale};
        p.sprite.color = {float(v[Red]), float(v[Green]), float(v[Blue]), 1};
    };
    state.step = [kind](engine::Particle& p, double dt) {
        auto& v = p.values;
        // The rules are per step of a 60 fps frame; a longer frame counts for more.
        const double steps = dt * 60;
        const double t = engine::ease(engine::Ease::EaseIn, p.age / p.life);
        v[Rise] += v[Speed] * dt;
        v[Speed] *= std::pow(1 - kind.speedLoss, steps);
        v[Scale] += v[Flutter] * engine::ease(engine::Ease::EaseIn, p.age / p.life) * steps;
        p.sprite.loc = {p.origin.x + v[TravelX] * t, p.origin.y + v[TravelY] * t + v[Rise]};
        p.sprite.rot = v[Turn] * t;
        p.sprite.scl = {cycled(v[Scale], kind.scale), kind.scale};
    };
    return state;
}

void Confetti::start() {
    if (destroyed() || mSystem->isActive()) return;
    mSystem->start();
    if (mOwner) mOwner->addAction(mSystem);
}

void Confetti::emit(double x, double y) {
    if (!destroyed()) mSystem->emit(x, y, mKind.perEmit);
}

void Confetti::setLayer(const std::shared_ptr<Layer>& layer) {
    if (mProp) mProp->setLayer(layer);
}

void Confetti::setPriority(int priority) {
    if (mProp) mProp->setPriority(priority);
}

std::shared_ptr<Confetti> Confetti::create(Context& context, const ConfettiKind& kind) {
    auto confetti = std::make_shared<Confetti>();
    Confetti* c = confetti.get();
    c->mOwner = &context;
    c->mKind = kind;
    c->mSystem = std::make_shared<engine::ParticleSystem>(kCapacity, kValues);
    c->mSystem->setState(confettiState(kind));
    c->mSystem->setSpriteDeck(loadSpriteDeck(context, kSheet));
    c->mProp = newProp(context);
    c->mProp->setDeck(c->mSystem);
    c->destroy.override([c](const Op<void()>::Super& super) {
        super();
        if (c->mSystem) c->mSystem->stop();
        c->mProp.reset();
    });
    return confetti;
}

NIMBO_MODULE("objects.particleConfetti") {
    contextMgr.registerFactoryMethod(newParticleConfettiDown, [](Context& context) {
        return Confetti::create(context, Confetti::kFalling);
    });
    contextMgr.registerFactoryMethod(newParticleConfettiUp, [](Context& context) {
        return Confetti::create(context, Confetti::kRising);
    });
}

} // namespace nimbo
