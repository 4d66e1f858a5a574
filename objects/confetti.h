#pragma once
// Confetti, falling and rising: a particle system of 256 particles drawing
// the seven confetti pieces (sprites 43 to 49) of "resources/particles/confetti.fla",
// each piece tinted, turning and fluttering as it flies. Nothing in the game
// loads this module.
#include "common/objects/baseObject.h"
#include "common/objects/prop.h"
#include "engine/particles.h"

#include <memory>

namespace nimbo {

// The random ranges a confetti particle draws its values from.
struct ConfettiKind {
    double lifeMin, lifeMax;                // seconds
    double travelX, travelYMin, travelYMax; // over its life; x from -travelX to travelX
    double speedMin, speedMax;              // starting vertical speed, units a second
    double speedLoss;                       // taken off the vertical speed at every step
    double scale;                           // S
    double flutterRate;                     // from -flutterRate to flutterRate
    int perEmit;                            // particles of one burst
};

class Confetti : public BaseObject {
  public:
    static constexpr const char* kSheet = "resources/particles/confetti.fla";
    static constexpr int kCapacity = 256;
    static constexpr int kValues = 11;
    static constexpr int kFirstSprite = 43, kLastSprite = 49;
    static const ConfettiKind kFalling, kRising;

    // Starts the particle system: particles move from the next frame on.
    void start();
    // Releases one burst at (x, y).
    void emit(double x, double y);
    void setLayer(const std::shared_ptr<Layer>& layer);
    void setPriority(int priority);

    const std::shared_ptr<engine::ParticleSystem>& getSystem() const { return mSystem; }
    const std::shared_ptr<Prop>& getProp() const { return mProp; }

    static std::shared_ptr<Confetti> create(Context& context, const ConfettiKind& kind);

  private:
    Context* mOwner = nullptr;
    ConfettiKind mKind{};
    std::shared_ptr<engine::ParticleSystem> mSystem;
    std::shared_ptr<Prop> mProp;
};

// The birth and step rules of the kind's particles (exposed for tests): a
// birth draws the particle's life, values, sprite and tint from the kind's
// ranges; a step moves it from its start by its travels (eased in over its
// life) and its rise, turns it and lets its horizontal scale flutter.
engine::ParticleState confettiState(const ConfettiKind& kind);

inline const FactoryMethod<Confetti> newParticleConfettiDown{"newParticleConfettiDown"};
inline const FactoryMethod<Confetti> newParticleConfettiUp{"newParticleConfettiUp"};

} // namespace nimbo
