/*
 * Reads animation files into curves and decks and runs them on props. An Anim is loaded first;
 * playAnim and pushAnim then pass it to startPlay, which shows its deck and links its curve to the
 * prop's sprite index through a player the prop keeps. When that player stops, its listener calls
 * the prop's stopAnim operation, installed at the bottom, which leads to the free stopAnim.
 */
#include "common/objects/anim.h"

#include "common/libs/flash.h"
#include "common/libs/log.h"
#include "common/libs/util.h"
#include "common/objects/contextMgr.h"
#include "common/objects/prop.h"
#include "common/objects/texture.h"
#include "engine/dataFile.h"

#include <nlohmann/json.hpp>

namespace nimbo {

Anim::Anim() {
    getClassName.override([](const auto&) { return std::string("anim"); });
    // The base end runs first and empties the operation slots, this one included, so a second
    // destroy never reaches these lines.
    destroy.override([this](const Op<void()>::Super& super) {
        super();
        mCurve.reset();
        mDeck.reset();
        mSpanStart = mSpanEnd = 0;
        mLoaded = mPlaying = false;
    });
}

void Anim::load(const std::string& filename, std::optional<int> startFrame,
                std::optional<int> endFrame) {
    if (destroyed()) return;
    util::affirmFile(filename);
    Context* c = context();
    if (c) flash::decodeAtlasAhead(*c, filename);
    std::shared_ptr<const Json> data =
        c ? c->doDataFile(filename) : std::make_shared<const Json>(engine::readDataFile(filename));
    if (!data) throw Error("animation data \"" + filename + "\": the file gave no data");
    flash::FrameCurve frames = flash::buildFrameCurve(*data, filename, startFrame, endFrame);
    std::shared_ptr<SpriteDeck> deck;
    const Json& record = *flash::deckRecords(*data, filename).front();
    if (c) {
        deck = flash::newQuadListDeck(*c, data, record, flash::loadAtlas(*c, *data, filename),
                                      filename);
    } else {
        deck = std::make_shared<SpriteDeck>();
        flash::fillDeck(*deck, record, filename);
        deck->setTexture(engine::Texture::load(flash::atlasOf(*data, filename)));
    }
    // Members change only from here, after the file is parsed and the deck built in locals, so an
    // exception above leaves curve, span, deck and flag as they were.
    mCurve = frames.curve;
    mSpanStart = frames.spanStart;
    mSpanEnd = frames.spanEnd;
    mDeck = deck;
    mLoaded = true;
}

namespace {

engine::AnimPlayer::Mode modeOf(const AnimLooping& looping) {
    if (const bool* loop = std::get_if<bool>(&looping))
        return *loop ? engine::AnimPlayer::Mode::Loop : engine::AnimPlayer::Mode::Normal;
    return std::get<engine::AnimPlayer::Mode>(looping);
}

std::shared_ptr<engine::Action> startPlay(Prop& prop, const std::shared_ptr<Anim>& anim,
                                          const AnimLooping& looping, double speed) {
    if (!anim->isLoaded()) {
        print("WARNING: playAnim called on anim that has not been loaded. aborting.");
        return nullptr;
    }
    prop.mAnim = anim;
    prop.setDeck(anim->getDeck());
    // Made on the first play and reused afterwards, which is why link, speed, mode and span are
    // all set again below.
    if (!prop.mAnimPlayer) {
        Context* c = prop.context();
        prop.mAnimPlayer = c ? c->newRaw<engine::AnimPlayer>("anim player")
                             : std::make_shared<engine::AnimPlayer>();
    }
    engine::AnimPlayer& player = *prop.mAnimPlayer;
    player.reserveLinks(1);
    player.setLink(1, anim->getCurve(), prop.enginePropPtr(), engine::Attr::Index);
    player.setSpeed(speed);
    player.setMode(modeOf(looping));
    player.setSpan(anim->getSpanStart(), anim->getSpanEnd());
    // The prop holds the player, whose listener would keep the prop alive if it captured a strong
    // pointer. shared_from_this needs the prop to be held by a shared_ptr already.
    std::weak_ptr<BaseObject> weak = prop.shared_from_this();
    player.setStopListener([weak] {
        if (auto self = weak.lock()) std::static_pointer_cast<Prop>(self)->stopAnim();
    });
    player.start();
    anim->onStart();
    return prop.mAnimPlayer;
}

} // namespace

std::shared_ptr<engine::Action> playAnim(Prop& prop, const std::shared_ptr<Anim>& anim,
                                         AnimLooping looping, double speed) {
    util::validate{anim};
    // An unloaded anim skips the stop, so startPlay only warns and whatever the prop was playing
    // goes on.
    if (!anim->isLoaded()) return startPlay(prop, anim, looping, speed);
    prop.stopAnim();
    return startPlay(prop, anim, looping, speed);
}

std::shared_ptr<engine::Action> pushAnim(Prop& prop, const std::shared_ptr<Anim>& anim,
                                         AnimLooping looping, double speed) {
    util::validate{anim};
    // Stopping first undoes an earlier push. With deck A at index 3 pushed twice, the second call
    // restores A and 3 before saving them, so the first anim's deck is never what gets saved.
    prop.stopAnim();
    prop.mSavedDeck = prop.getDeck();
    prop.mSavedIndex = prop.getIndex();
    prop.mPushAnim = true;
    return startPlay(prop, anim, looping, speed);
}

void stopAnim(Prop& prop) {
    if (prop.mAnimPlayer) {
        prop.mAnimPlayer->setStopListener(nullptr); // the play ends here, not again through it
        prop.mAnimPlayer->stop();
        prop.mAnimPlayer->clearLinks();
    }
    // A null mAnim, or one of another type, casts to null and is skipped.
    if (auto anim = std::dynamic_pointer_cast<Anim>(prop.mAnim)) anim->onStop();
    if (prop.mPushAnim) {
        prop.setDeck(prop.mSavedDeck);
        prop.setIndex(prop.mSavedIndex);
    }
    prop.mPushAnim = false;
    prop.mSavedDeck.reset();
}

NIMBO_MODULE("common.objects.anim") {
    contextMgr.registerFactoryMethod(newAnim, [](Context&) { return std::make_shared<Anim>(); });
}

// Every new prop gets its stopAnim operation here.
const bool sPropAnim = [] {
    addPropExtension([](Context&, Prop& prop) {
        prop.stopAnim.method([](BaseObject& self) { nimbo::stopAnim(static_cast<Prop&>(self)); });
    });
    return true;
}();

} // namespace nimbo
