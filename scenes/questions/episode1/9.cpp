// Episode 1, scene 3, question 2: the shooting gallery, in two steps. It
// opens in the pose in which the five presses leave the booth. Three
// conveyors carry fish and ducks across; the player is to hit exactly the
// next four ducks and let the fifth pass (step 1), then hit the shark in its
// short appearance (step 2). A fish, the decoy or the fifth duck fails, and
// so does a duck that crosses untouched during step 1.
#include "common/libs/util.h"
#include "common/objects/group.h"
#include "objects/metricMgr.h"
#include "objects/sounds.h"
#include "objects/testMgr.h"
#include "scenes/questions/episode1/shootingGallery.h"
#include "scenes/questions/question.h"

#include <cmath>
#include <set>

namespace nimbo {

namespace question9 {

constexpr int FISH = gallery::FISH;
constexpr int DUCK = gallery::DUCK;
constexpr int SHARK = gallery::SHARK;
constexpr int DECOY = gallery::DECOY;

constexpr int kDucks = 5;
constexpr int kFish = 24;
constexpr int kTargetPriority = 27;
// A duck beyond this x has crossed the gallery untouched.
constexpr double kDuckEscape = 549;
// A fish beyond this x has crossed and goes back to its pool.
constexpr double kFishCrossed = 559;
// The middle of the gallery, where the automatic player aims at ducks.
constexpr double kAimRange = 300;

struct Conveyor {
    double x, y;    // start point
    double travel;  // linear move along x
    double seconds; // travel time
    double delay;   // before the first launch
};
constexpr Conveyor kConveyors[] = {
    {-540, 159, 1100, 5, 0.5},
    {540, 7, -1100, 5.5, 0},
    {-540, -136, 1100, 5.9, 0.3},
};

// A target of a pool: a prop of the sheet, on no layer until launched.
struct Piece {
    std::shared_ptr<Prop> prop;
    bool available = true;
};

// Everything the conveyors, the states and the hooks share.
struct Gallery {
    gallery::LaunchPlan plan;
    std::vector<std::shared_ptr<Piece>> duckPool, fishPool;
    std::shared_ptr<Prop> decoy;
    std::vector<std::shared_ptr<Prop>> ducks; // launched, in launch order
    std::set<std::shared_ptr<Piece>> fish;    // launched and not yet back in the pool
    int ducksHit = 0;
    int step = 1;

    static std::shared_ptr<Piece> take(const std::vector<std::shared_ptr<Piece>>& pool) {
        for (const auto& piece : pool)
            if (piece->available) {
                piece->available = false;
                return piece;
            }
        return nullptr;
    }
    static void hide(Prop& prop) {
        prop.setVisible(false);
        prop.setTouchEnabled(false);
    }
    static void release(Piece& piece) {
        if (piece.prop->isVisible()) hide(*piece.prop);
        piece.available = true;
    }

    // Puts the target on the layer at the conveyor's start and sends it across.
    static void send(Prop& prop, const Conveyor& belt, const std::shared_ptr<Layer>& layer) {
        prop.setLayer(layer);
        prop.setLoc(belt.x, belt.y);
        prop.setPriority(kTargetPriority);
        prop.setVisible(true);
        prop.setTouchEnabled(true);
        prop.moveLoc(belt.travel, 0, belt.seconds, Ease::Linear);
        prop.setScl(belt.travel < 0 ? -1 : 1, 1);
    }

    void launch(const Conveyor& belt, const std::shared_ptr<Layer>& layer) {
        switch (plan.next()) {
        case gallery::Target::Duck:
            if (auto piece = take(duckPool)) {
                ducks.push_back(piece->prop);
                send(*piece->prop, belt, layer);
            }
            break;
        case gallery::Target::Fish:
            if (auto piece = take(fishPool)) {
                fish.insert(piece);
                send(*piece->prop, belt, layer);
            }
            break;
        case gallery::Target::Decoy:
            send(*decoy, belt, layer);
            break;
        }
    }

    void releaseCrossedFish() {
        for (auto it = fish.begin(); it != fish.end();) {
            if (std::fabs((*it)->prop->getLoc().x) > kFishCrossed) {
                release(**it);
                it = fish.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::vector<std::shared_ptr<Prop>> shownDucks() const {
        std::vector<std::shared_ptr<Prop>> shown;
        for (const auto& duck : ducks)
            if (duck->isVisible()) shown.push_back(duck);
        return shown;
    }
    std::shared_ptr<Prop> firstDuckInRange() const {
        for (const auto& duck : shownDucks())
            if (std::fabs(duck->getLoc().x) <= kAimRange) return duck;
        return nullptr;
    }
    bool duckEscaped() const {
        for (const auto& duck : shownDucks())
            if (std::fabs(duck->getLoc().x) > kDuckEscape) return true;
        return false;
    }

    // Test lists: what to touch, then every fish out now (after `first`, if given).
    std::vector<TestCondition> fishConditions(std::vector<TestCondition> first = {}) const {
        for (const auto& piece : fish)
            if (piece->prop->isVisible()) first.push_back(TestCondition::touch(piece->prop));
        return first;
    }
    static TestCondition touchOrNothing(const std::shared_ptr<Prop>& prop) {
        return prop ? TestCondition::touch(prop) : TestCondition::doNothing();
    }
};

NIMBO_SCRIPT_FILES("scenes/questions/episode1/9", {"resources/episode1/Br.Carnival.2.png"});
NIMBO_SCRIPT("scenes/questions/episode1/9") {
    const std::string label1 = metricMgr.getLabel(1, 3, 2, 1);
    const std::string label2 = metricMgr.getLabel(1, 3, 2, 2);
    auto q = Question::make(sandbox, label1);

    auto ting = q->addSound(SOUND_TING);
    auto noise = q->addSound(SOUND_MECHANICAL);
    auto sharkAppear = q->addSound(SOUND_SHARK_APPEAR);

    // The pose in which the five presses end.
    auto background = q->addBackground(gallery::kBackground);
    background->setLoc(0, gallery::kBackgroundY);
    background->setScl(gallery::kBackgroundScale, gallery::kBackgroundScale);
    auto question = q->addQuestionText("");
    question->setColor(0.1, 0.1, 0.3, 1); // dark over the roof's white stripes

    auto booth = [&](int index, int priority) {
        auto prop = gallery::sprite(*q, index);
        prop->setPriority(priority);
        return prop;
    };
    booth(gallery::GLASS, 5)->setAlpha(gallery::kGlassAlpha);
    booth(gallery::WAVES_TOP, 10);
    booth(gallery::WAVES_MIDDLE, 15);
    booth(gallery::WAVES_BOTTOM, 20);
    booth(gallery::GRASS_SHADOW, 25);
    booth(gallery::FRAME, 30);
    booth(gallery::ROOF, 35);
    booth(gallery::GRASS, 40);

    auto g = std::make_shared<Gallery>();
    auto target = [&](int index) {
        auto prop = newProp(q->context);
        prop->setDeck(loadSpriteDeck(*q->context, gallery::kSheet));
        prop->setIndex(index);
        prop->setTouchEnabled(false); // until launched: a prop on no layer takes stray touches
        return prop;
    };
    std::weak_ptr<Gallery> weak = g;
    for (int i = 0; i < kDucks; ++i) {
        auto piece = std::make_shared<Piece>(Piece{target(DUCK)});
        Prop* duck = piece->prop.get();
        piece->prop->onTouchDown = [weak, ting, duck](double, double, int) {
            auto gal = weak.lock();
            if (!gal) return;
            ting->play();
            ++gal->ducksHit;
            Gallery::hide(*duck);
        };
        g->duckPool.push_back(piece);
    }
    for (int i = 0; i < kFish; ++i) {
        auto piece = std::make_shared<Piece>(Piece{target(FISH)});
        Prop* fish = piece->prop.get();
        piece->prop->onTouchDown = [weak, q, ting, fish, label1, label2](double x, double y, int) {
            auto gal = weak.lock();
            if (!gal) return;
            ting->play();
            Gallery::hide(*fish);
            q->decide(q->failState, x, y, gal->step == 1 ? label1 : label2);
        };
        g->fishPool.push_back(piece);
    }
    g->decoy = target(DECOY);
    g->decoy->onTouchDown = [q, d = g->decoy.get(), label2](double x, double y, int) {
        Gallery::hide(*d);
        q->decide(q->failState, x, y, label2);
    };

    // The shark sits 140 from its pivot, which is turned half a turn: below the view.
    auto pivot = newGroup(q->context);
    pivot->setLoc(0, -360);
    auto shark = gallery::sprite(*q, SHARK);
    shark->setPriority(45);
    shark->setScl(1.3, 1.3);
    shark->setLoc(0, 140);
    pivot->insertChild(shark);
    pivot->setRot(180);
    shark->onTouchDown = [q, ting, s = shark.get(), label2](double x, double y, int) {
        ting->play();
        s->setScl(1.2, 1.2);
        s->setTouchEnabled(false);
        q->decide(q->winState, x, y, label2);
    };

    auto fifthDuckState = newState(q->context);
    auto sharkState = newState(q->context);
    q->initialState = q->addState([=](const ScriptArgs&) {
        question->setText("Touch the next four ducks!");
        for (;;) {
            std::vector<TestCondition> pass;
            for (const auto& duck : g->shownDucks())
                if (std::fabs(duck->getLoc().x) <= kAimRange)
                    pass.push_back(TestCondition::touch(duck));
            testMgr.setPassList(pass);
            testMgr.setFailList(g->fishConditions());
            if (g->ducksHit == gallery::LaunchPlan::kFreeDucks) return q->fsm->goTo(fifthDuckState);
            if (g->duckEscaped()) q->failNoCoord(label1);
            util::wait();
        }
    });
    // The fifth duck comes with the next launch; letting it pass for 3 s ends step 1.
    fifthDuckState->script([=](const ScriptArgs&) {
        g->plan.fifthDuckAsked = true;
        testMgr.setPass();
        util::waitSeconds(3, [=] {
            testMgr.setFailList(
                g->fishConditions({Gallery::touchOrNothing(g->firstDuckInRange())}));
            if (g->ducksHit == kDucks) q->failNoCoord(label1);
        });
        Question::passStep(Decision{label1, std::nullopt, std::nullopt});
        g->step = 2;
        q->fsm->goTo(sharkState);
    });
    sharkState->script([=](const ScriptArgs&) {
        question->setText("Quick! Touch the shark!");
        testMgr.setPass(TestCondition::moveTo(0, -260));
        g->plan.decoyAsked = true;
        auto watch = [=] {
            testMgr.setFailList(g->fishConditions(
                {TestCondition::touch(g->decoy), Gallery::touchOrNothing(g->firstDuckInRange())}));
            if (g->ducksHit == kDucks) q->failNoCoord(label2);
        };
        util::waitSeconds(3, watch);
        sharkAppear->play();
        auto up = pivot->moveRot(-180, 0.3, Ease::Linear);
        bool shown = false;
        util::waitSeconds(1, [=, &shown] {
            watch();
            if (shown || (up->isActive() && !up->isDone())) return;
            shown = true;
            testMgr.setPass(shark);
        });
        sharkAppear->play();
        util::wait(pivot->moveRot(-180, 0.3, Ease::Linear), std::function<void()>(watch));
        q->failNoCoord(label2); // the shark was missed
    });
    q->makeFailState({.stampPriority = 110});
    q->makeWinState(0.4);

    q->setRun({.start = [q, g, noise] {
        for (const Conveyor& belt : kConveyors) {
            q->startThread([q, g, &belt] {
                if (belt.delay > 0) util::waitSeconds(belt.delay);
                for (;;) {
                    util::wait();
                    util::waitSeconds(1);
                    g->launch(belt, q->layer);
                    g->releaseCrossedFish();
                }
            });
        }
        q->startLoop(noise);
    }});
}

} // namespace question9

} // namespace nimbo
