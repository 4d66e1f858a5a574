/*
 * Builds four props that share one animation's deck and, on each start, replays the animation on
 * all of them while they fade and two of them drift. The action of the first puff stands for the
 * whole poof when asked whether it is active. After destroy the slots are empty: start returns
 * early and the setters skip them.
 */
#include "objects/poof.h"

#include "common/objects/contextMgr.h"

namespace nimbo {

namespace {

struct PuffPlace {
    double scale, rotation, x, y;
};
// Entries are addressed by index: start takes its action from entry 0 and drifts entries 1 and 2,
// so reordering the rows changes which puffs move.
const std::array<PuffPlace, 4> kPlaces = {{
    {0.75, 0, 0, 0},
    {0.3, 90, 25, 25},
    {0.35, 180, -35, -35},
    {0.3, 270, 0, -35},
}};

} // namespace

Poof::Poof() = default;

void Poof::start() {
    if (destroyed()) return;
    for (std::size_t i = 0; i < mPuffs.size(); ++i) {
        auto action = playAnim(*mPuffs[i], mAnim, false, 1.2);
        if (i == 0) mAction = action;
    }
    // The last run left the puffs faded to transparent, so the colour goes back to opaque white
    // before the next fade begins.
    for (const auto& puff : mPuffs) {
        puff->setColor(1, 1, 1, 1);
        puff->seekColor(0, 0, 0, 0, 0.5, Ease::Linear);
    }
    // The drift is relative, so both puffs return to their places first; otherwise each replay
    // would begin 20 further out. Puff 1 goes from x 25 to 45, puff 2 from -35 to -55.
    mPuffs[1]->setLoc(kPlaces[1].x, kPlaces[1].y);
    mPuffs[2]->setLoc(kPlaces[2].x, kPlaces[2].y);
    mPuffs[1]->moveLoc(20, 0, 0.5);
    mPuffs[2]->moveLoc(-20, 0, 0.5);
}

bool Poof::isActive() const {
    return mAction && mAction->isActive() && !mAction->isDone();
}

void Poof::setVisible(bool visible) {
    for (const auto& puff : mPuffs)
        if (puff) puff->setVisible(visible);
}

void Poof::setLayer(const std::shared_ptr<Layer>& layer) {
    for (std::size_t i : {1, 2, 3, 0})
        if (mPuffs[i]) mPuffs[i]->setLayer(layer);
}

void Poof::setPriority(int priority) {
    for (const auto& puff : mPuffs)
        if (puff) puff->setPriority(priority);
}

std::shared_ptr<Poof> Poof::create(Context& context, const std::string& label, int firstFrame,
                                   int lastFrame) {
    auto poof = std::make_shared<Poof>();
    setUpGroup(context, *poof);
    poof->getClassName.override([label](const auto&) { return label; });
    Poof* p = poof.get();
    p->mAnim = newAnim(context);
    p->mAnim->load(kFile, firstFrame, lastFrame);
    for (std::size_t i = 0; i < kPlaces.size(); ++i) {
        auto puff = newProp(context);
        puff->setDeck(p->mAnim->getDeck());
        puff->setIndex(-1); // nothing shown before the first start
        puff->setScl(kPlaces[i].scale, kPlaces[i].scale);
        puff->setRot(kPlaces[i].rotation);
        puff->setLoc(kPlaces[i].x, kPlaces[i].y);
        puff->setGroup(poof);
        p->mPuffs[i] = puff;
    }
    p->destroy.override([p](const Op<void()>::Super& super) {
        super();
        p->mPuffs = {};
        p->mAnim.reset();
        p->mAction.reset();
    });
    return poof;
}

NIMBO_MODULE("objects.poof") {
    contextMgr.registerFactoryMethod(
        newWhitePoof, [](Context& context) { return Poof::create(context, "white poof", 1, 13); });
    contextMgr.registerFactoryMethod(
        newBlackPoof, [](Context& context) { return Poof::create(context, "black poof", 13, 25); });
}

} // namespace nimbo
