// The particle system of the engine and the two confetti emitters over it:
// bursts, the pool's room, the random ranges, the motion and the drawing.
#include "objects/confetti.h"
#include "common/libs/util.h"
#include "engine/batch.h"
#include "tests/widgetsFixture.h"

#include <algorithm>

namespace confettiTest {

using namespace nimbo;

// A deck that records what it is asked to draw.
class RecordingDeck : public engine::Deck {
  public:
    struct Call {
        engine::Affine toWindow;
        engine::Color color;
        int index;
    };
    void draw(engine::DrawTarget& target, int index) const override {
        calls.push_back({target.toWindow, target.color, index});
    }
    std::optional<engine::Rect> bounds(int) const override { return std::nullopt; }
    mutable std::vector<Call> calls;
};

class ConfettiTest : public testing_support::WidgetsTest {
  protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        safe::require("objects.particleConfetti");
        confetti = contextMgr.newContext();
        util::random().seed(7);
    }
    std::shared_ptr<Context> confetti;
};

TEST(ParticleSystem, EmitsStepsAndDrawsItsLiveParticlesOldestFirst) {
    auto made = std::make_shared<engine::ParticleSystem>(3, 2);
    engine::ParticleSystem& system = *made;
    int born = 0;
    // The third particle is born elsewhere, turned, scaled and tinted.
    const engine::ParticleSprite moved{{100, 0}, 90, {2, 3}, {0.5f, 1, 1, 1}, 44};
    system.setState({[&born, moved](engine::Particle& p) {
                         p.life = 1.0 + born;
                         p.values[0] = ++born;
                         p.sprite.index = born;
                         if (born == 3) p.sprite = moved;
                     },
                     [](engine::Particle& p, double dt) {
                         p.sprite.loc.x += 10 * dt;
                         p.values[1] += 1;
                     }});
    auto deck = std::make_shared<RecordingDeck>();
    system.setSpriteDeck(deck);
    system.emit(5, 6, 2);
    ASSERT_EQ(system.particles().size(), 2u);
    EXPECT_EQ(system.particles()[0].origin.x, 5);
    EXPECT_EQ(system.particles()[0].sprite.loc.y, 6); // placed at its origin before birth
    EXPECT_EQ(system.particles()[0].values.size(), 2u);
    // A full pool: the oldest particles make room.
    system.emit(0, 0, 2);
    ASSERT_EQ(system.particles().size(), 3u);
    EXPECT_EQ(system.particles()[0].values[0], 2);
    EXPECT_EQ(system.particles()[2].values[0], 4);

    // Drawn through the prop's map and colour, each at its place, turn and
    // scale: the third particle born (the second live) as it was born.
    EXPECT_EQ(system.particles()[1].sprite.index, 44);
    SDL_Renderer* none = nullptr;
    engine::Batch batch(none);
    engine::DrawTarget target{batch, engine::Affine{1, 0, 0, -1, 480, 320}, {1, 1, 1, 0.5f}};
    system.draw(target, 1);
    ASSERT_EQ(deck->calls.size(), 3u);
    const auto& call = deck->calls[1];
    EXPECT_EQ(call.index, 44);
    EXPECT_FLOAT_EQ(call.color.r, 0.5f);
    EXPECT_FLOAT_EQ(call.color.a, 0.5f);
    engine::Vec2 corner = call.toWindow.apply({1, 0}); // model x turned a quarter, scaled by 2
    EXPECT_NEAR(corner.x, 580, 1e-9);
    EXPECT_NEAR(corner.y, 320 - 2, 1e-9);
    corner = call.toWindow.apply({0, 1}); // model y turned to -x, scaled by 3
    EXPECT_NEAR(corner.x, 580 - 3, 1e-9);

    // A particle dies once its age reaches its life; the others step on.
    auto& actions = engine::ActionManager::instance();
    actions.clear();
    system.start();
    actions.update(2.0);
    ASSERT_EQ(system.particles().size(), 2u);
    EXPECT_EQ(system.particles()[0].values[0], 3);
    EXPECT_EQ(system.particles()[0].values[1], 1);
    EXPECT_DOUBLE_EQ(system.particles()[1].sprite.loc.x, 20);
    EXPECT_TRUE(system.isActive()); // a system runs until stopped
    system.stop();
    actions.clear();
}

TEST_F(ConfettiTest, BurstsDrawTheirValuesFromTheirKindsRanges) {
    struct Case {
        const FactoryMethod<Confetti>& factory;
        const ConfettiKind& kind;
        int perEmit;
        double lifeMin, lifeMax, scale;
    };
    const Case cases[] = {
        {newParticleConfettiDown, Confetti::kFalling, 2, 18, 20, 2.5},
        {newParticleConfettiUp, Confetti::kRising, 24, 6, 8, 1},
    };
    for (const Case& c : cases) {
        auto emitter = c.factory(confetti);
        emitter->setLayer(layer);
        emitter->setPriority(12);
        EXPECT_EQ(emitter->getProp()->getLayer(), layer);
        EXPECT_EQ(emitter->getProp()->getPriority(), 12);
        emitter->emit(10, 20);
        const auto& live = emitter->getSystem()->particles();
        ASSERT_EQ(int(live.size()), c.perEmit);
        for (int burst = 1; int(live.size()) < Confetti::kCapacity; ++burst)
            emitter->emit(burst, 0);
        emitter->emit(0, 0); // the pool holds 256 whatever is emitted
        ASSERT_EQ(int(live.size()), Confetti::kCapacity);
        std::vector<int> sprites;
        for (const engine::Particle& p : live) {
            EXPECT_GE(p.life, c.lifeMin);
            EXPECT_LE(p.life, c.lifeMax);
            EXPECT_EQ(int(p.values.size()), Confetti::kValues);
            EXPECT_EQ(p.sprite.scl.x, c.scale);
            EXPECT_EQ(p.sprite.scl.y, c.scale);
            for (float part : {p.sprite.color.r, p.sprite.color.g, p.sprite.color.b}) {
                EXPECT_GE(part, 0.5f);
                EXPECT_LE(part, 1.0f);
            }
            sprites.push_back(p.sprite.index);
        }
        EXPECT_EQ(*std::min_element(sprites.begin(), sprites.end()), 43);
        EXPECT_EQ(*std::max_element(sprites.begin(), sprites.end()), 49);
    }
}

TEST_F(ConfettiTest, FallingConfettiDriftsDownAndRisingConfettiBurstsUpAndSlows) {
    auto down = newParticleConfettiDown(confetti);
    auto up = newParticleConfettiUp(confetti);
    down->emit(0, 300);
    up->emit(0, -300);
    down->start();
    up->start();
    down->start(); // started once however often asked
    EXPECT_EQ(engine::ActionManager::instance().running(), 2u);
    frames(60); // one second
    for (const engine::Particle& p : down->getSystem()->particles()) {
        EXPECT_LT(p.sprite.loc.y, 300 - 120); // at least 128 units a second down
        EXPECT_GE(p.sprite.scl.x, -2.5);
        EXPECT_LE(p.sprite.scl.x, 2.5);
    }
    std::vector<double> afterOne;
    for (const engine::Particle& p : up->getSystem()->particles()) {
        EXPECT_GT(p.sprite.loc.y, -300 + 150);
        afterOne.push_back(p.sprite.loc.y);
    }
    frames(60);
    const auto& rising = up->getSystem()->particles();
    for (std::size_t i = 0; i < rising.size(); ++i) {
        // Slower in the second second than in the first.
        EXPECT_LT(rising[i].sprite.loc.y - afterOne[i], afterOne[i] + 300);
        EXPECT_LT(rising[i].values[2], 100); // most of its speed is lost
    }
    frames(6 * 60); // 8 seconds in all: every rising particle has died
    EXPECT_TRUE(up->getSystem()->particles().empty());
    EXPECT_EQ(down->getSystem()->particles().size(), 2u);
    frames(12 * 60); // 20 seconds
    EXPECT_TRUE(down->getSystem()->particles().empty());
}

TEST_F(ConfettiTest, EmptyingTheContextStopsTheEmitters) {
    auto up = newParticleConfettiUp(confetti);
    up->start();
    EXPECT_TRUE(up->getSystem()->isActive());
    confetti->destroyObjects();
    EXPECT_TRUE(up->destroyed());
    EXPECT_FALSE(up->getSystem()->isActive());
    up->emit(0, 0); // a destroyed emitter releases nothing
    EXPECT_TRUE(up->getSystem()->particles().empty());
}

} // namespace confettiTest
