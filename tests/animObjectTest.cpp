// Anim objects and the prop's playAnim, pushAnim and stopAnim at the fixed 1/60 s step.
#include "common/libs/flash.h"
#include "common/libs/util.h"
#include "common/objects/anim.h"
#include "common/objects/spriteDeck.h"
#include "engine/dataFile.h"
#include "tests/mediaObjectsFixture.h"
#include "tests/testSupport.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

namespace animObjectTest {

using namespace nimbo;
using Mode = engine::AnimPlayer::Mode;

// Shared set-up for the tests below. frames.fla is the animated fixture with hand-checked timings,
// and pieces.fla is a plain sprite sheet, so loading it as an anim must fail.
class AnimTest : public testing_support::MediaObjectsTest {
  protected:
    // frames.fla: starts 0, 1, 5, 6, 8 at 10 fps; ids -1, 1, 2, 3, -1.
    const std::string framesFile = fixture("frames.fla");
    const std::string pieces = fixture("pieces.fla");

    // Leaving out first or last plays from the file's first frame or to its last. Each call makes
    // a new Anim, so its playing flag and stop event are not shared between cases.
    std::shared_ptr<Anim> anim(std::optional<int> first = {}, std::optional<int> last = {}) {
        auto a = newAnim(context);
        a->load(framesFile, first, last);
        return a;
    }
    // Returns the message of the failed load. A load that succeeds gives a text no expected
    // message equals, so the comparison fails and shows it.
    std::string loadError(const std::string& file, std::optional<int> a, std::optional<int> b) {
        try {
            newAnim(context)->load(file, a, b);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(no error)";
    }
};

// One row of the playback table. Frames count 1/60 s steps after the play call, and only the
// listed frames are checked, chosen on both sides of each change of sprite.
struct Play {
    const char* name;
    std::optional<int> first, last;
    AnimLooping looping;
    double speed;
    std::map<int, int> shown; // frames after the call -> sprite index
    int endsAt;               // -1: runs until stopped
};

// At 10 fps one file frame lasts 6 steps, so starts 0, 1, 5, 6, 8 fall on steps 0, 6, 30, 36, 48.
// Reverse reads the curve at 48 minus the step: step 13 reads 35, which is still sprite 2.
// Ping-pong turns at 48, so step 61 also reads 35. Speed 2 reaches step 30's position at step 15.
// Frames 2 to 4 run from the start of frame 2 to the start of frame 4, 36 - 6 = 30 steps, and
// frame 3 alone has no length and ends on the first step.
TEST_F(AnimTest, FrameOnShowForEachModeSpanAndSpeed) {
    const Play plays[] = {
        {"normal",
         {},
         {},
         false,
         1,
         {{0, -1}, {5, -1}, {6, 1}, {29, 1}, {30, 2}, {36, 3}, {47, 3}, {48, -1}},
         48},
        {"reverse",
         {},
         {},
         Mode::Reverse,
         1,
         {{0, -1}, {1, 3}, {12, 3}, {13, 2}, {19, 1}, {42, 1}, {43, -1}},
         48},
        {"loop", {}, {}, true, 1, {{47, 3}, {48, -1}, {54, 1}, {78, 2}, {84, 3}}, -1},
        {"ping-pong",
         {},
         {},
         Mode::PingPong,
         1,
         {{47, 3}, {48, -1}, {49, 3}, {60, 3}, {61, 2}, {96, -1}, {102, 1}},
         -1},
        {"speed 2", {}, {}, false, 2, {{2, -1}, {3, 1}, {15, 2}, {18, 3}, {24, -1}}, 24},
        {"speed 0.5", {}, {}, false, 0.5, {{11, -1}, {12, 1}, {60, 2}}, 96},
        {"frames 2 to 4", 2, 4, false, 1, {{0, 1}, {23, 1}, {24, 2}, {29, 2}, {30, 3}}, 30},
        {"frame 3 alone", 3, 3, false, 1, {{0, 2}, {1, 2}}, 1},
    };
    for (const Play& p : plays) {
        SCOPED_TRACE(p.name);
        auto a = anim(p.first, p.last);
        int stops = 0;
        // Counts stops and still runs the handler it replaces through super, so the anim's own
        // stop handling stays in place.
        a->onStop.override([&](const auto& super) {
            ++stops;
            super();
        });
        auto prop = newProp(context);
        auto action = playAnim(*prop, a, p.looping, p.speed);
        ASSERT_TRUE(action);
        EXPECT_TRUE(a->isPlaying());
        EXPECT_EQ(prop->getDeck(), a->getDeck());
        // The map is ordered, so rbegin is the latest checked frame. Three more frames would
        // reveal a second stop event or a late change: "normal" runs to 48 + 3 = 51.
        int last = std::max(p.shown.rbegin()->first, p.endsAt) + 3;
        int endedAt = -1;
        for (int frame = 0; frame <= last; ++frame) {
            // Frame 0 is checked before any step, so the play call itself must already have set
            // the first index.
            if (frame > 0) frames(1);
            // Keeps only the first frame at which the action is done. A looping play never gets
            // here, and endedAt stays -1 like its endsAt.
            if (endedAt < 0 && action->isDone()) endedAt = frame;
            auto it = p.shown.find(frame);
            if (it != p.shown.end()) {
                EXPECT_EQ(prop->getIndex(), it->second) << "frame " << frame;
            }
        }
        EXPECT_EQ(endedAt, p.endsAt);
        EXPECT_EQ(stops, p.endsAt < 0 ? 0 : 1); // the stop event fires once
        EXPECT_EQ(a->isPlaying(), p.endsAt < 0);
        // Ends the looping cases and must do no harm to those that finished by themselves. The
        // stop count is checked before this call, so a looping case expects 0.
        stopAnim(*prop);
        EXPECT_TRUE(action->isDone());
        EXPECT_FALSE(a->isPlaying());
    }
}

// pushAnim differs from playAnim in that the prop gets its earlier deck and index back when the
// play ends, however it ends.
TEST_F(AnimTest, PushBringsBackTheDeckAndIndexItSaved) {
    auto sheet = loadSpriteDeck(*context, pieces);
    auto prop = newProp(context);
    prop->setDeck(sheet);
    prop->setIndex(2);
    auto action = pushAnim(*prop, anim(2, 4));
    EXPECT_NE(prop->getDeck(), sheet);
    EXPECT_EQ(prop->getIndex(), 1);
    // Frames 2 to 4 last 30 steps; one more leaves the play certainly over.
    frames(31);
    EXPECT_TRUE(action->isDone());
    EXPECT_EQ(prop->getDeck(), sheet);
    EXPECT_EQ(prop->getIndex(), 2);

    // Stopped early, by a new play, or by the prop's destruction: the same.
    pushAnim(*prop, anim(), true);
    frames(10);
    stopAnim(*prop);
    EXPECT_EQ(prop->getDeck(), sheet);
    EXPECT_EQ(prop->getIndex(), 2);
    pushAnim(*prop, anim(), true);
    // A one-frame play ends within the 5 frames below. If the push's restore were still pending
    // then, the sheet would come back over this deck.
    auto other = anim(2, 2);
    playAnim(*prop, other);
    EXPECT_EQ(prop->getDeck(), other->getDeck()); // restored, then the new play's deck
    frames(5);
    stopAnim(*prop);
    EXPECT_EQ(prop->getDeck(), other->getDeck()); // a plain play restores nothing
}

// The playing flag belongs to the Anim while the player belongs to the prop, so stopping one prop
// clears the flag although the other prop goes on. Don't read isPlaying as the state of a
// particular prop.
TEST_F(AnimTest, LoopsUntilStoppedAndTwoPropsShareOnePlayingFlag) {
    auto a = anim();
    auto one = newProp(context), two = newProp(context);
    bool waited = false;
    // The wait has to run in a thread of its own, since it blocks until the looping action is
    // stopped.
    newThread(context)->run([&] {
        util::wait(playAnim(*one, a, true));
        waited = true;
    });
    frames(2);
    playAnim(*two, a, Mode::PingPong, 1.5);
    frames(200);
    EXPECT_FALSE(waited);
    EXPECT_TRUE(a->isPlaying());
    stopAnim(*one);
    EXPECT_FALSE(a->isPlaying()); // one flag for both props
    // The waiting thread gets its turn on the next frame, not inside stopAnim.
    frames(1);
    EXPECT_TRUE(two->mAnimPlayer->isActive()); // the other still plays
    EXPECT_TRUE(waited);
    stopAnim(*two);
}

// An unloaded anim is only a warning and a null action, while a null anim throws. Waiting on the
// null action must return, or a script that plays an unloaded anim would hang.
TEST_F(AnimTest, AnUnloadedAnimWarnsAndAWaitOnItReturns) {
    testing_support::LogCapture log;
    auto prop = newProp(context);
    EXPECT_EQ(playAnim(*prop, newAnim(context)), nullptr);
    EXPECT_TRUE(
        log.contains("WARNING: playAnim called on anim that has not been loaded. aborting."));
    EXPECT_THROW(playAnim(*prop, nullptr), std::exception);
    EXPECT_THROW(pushAnim(*prop, nullptr), std::exception);
    bool waited = false;
    newThread(context)->run([&] {
        util::wait(playAnim(*prop, newAnim(context)));
        waited = true;
    });
    frames(2);
    EXPECT_TRUE(waited);
}

TEST_F(AnimTest, LoadErrorsNameTheFileAndKeepEarlierData) {
    // Frame numbers start at 1, so with five frames 0 and 6 are the nearest values out of range.
    EXPECT_EQ(loadError(framesFile, 0, {}),
              "frame 0 not found. for file \"" + framesFile +
                  "\", startFrame must be between 1 and 5, inclusive.");
    EXPECT_EQ(loadError(framesFile, 1, 6), "frame 6 not found. for file \"" + framesFile +
                                               "\", endFrame must be between 1 and 5, inclusive.");
    EXPECT_EQ(loadError(pieces, {}, {}), "it looks like you imported a non anim file.");
    EXPECT_EQ(loadError("resources/none.fla", {}, {}), "file not found \"resources/none.fla\"");

    auto a = anim(2, 4);
    auto curve = a->getCurve();
    // Start frame 9 does not exist. The failed load must leave the curve, span and deck of the
    // earlier load usable.
    EXPECT_THROW(a->load(framesFile, 9), std::exception);
    EXPECT_EQ(a->getCurve(), curve);
    EXPECT_TRUE(a->isLoaded());
    // The span's end is measured from its own start: frame 2 starts at 0.1 s and frame 4 at 0.6 s,
    // which gives 0.5.
    EXPECT_NEAR(a->getSpanEnd(), 0.5, 1e-12);
    EXPECT_EQ(a->getDeck()->getFrameCount(), 3); // the whole file's sprites
    EXPECT_EQ(a->getClassName(), "anim");
    a->destroy();
    EXPECT_FALSE(a->isLoaded());
}

// The deck cache returns the same object within a context and a different one in another context.
TEST_F(AnimTest, SpriteDecksAreCachedPerContextAndAnimationsReadAsSheets) {
    auto sheet = loadSpriteDeck(*context, pieces);
    EXPECT_EQ(loadSpriteDeck(*context, pieces), sheet);
    EXPECT_EQ(sheet->getFrameCount(), 2);
    auto other = contextMgr.newContext();
    EXPECT_NE(loadSpriteDeck(*other, pieces), sheet);
    auto animDeck = loadSpriteDeck(*context, framesFile);
    EXPECT_EQ(animDeck->getFrameCount(), 3);
    // Both decks share the one atlas texture of the folder, loaded once.
    EXPECT_EQ(animDeck->texture(), sheet->texture());
    EXPECT_THROW(loadSpriteDeck(*context, fixture("missing.fla")), std::exception);
    // A data file whose atlas is missing: the error names both.
    auto dir = testing_support::freshDir("anim-no-atlas");
    std::string lonely = (dir / "lonely.fla").string();
    // Only the data file is copied, so the atlas it names is not in the new folder.
    std::filesystem::copy_file(framesFile, lonely);
    // Both loaders must report the missing atlas alike. Wrapping them in std::function gives the
    // two lambdas one type, which the list needs.
    for (auto load : {std::function<void()>([&] { loadSpriteDeck(*context, lonely); }),
                      std::function<void()>([&] { newAnim(context)->load(lonely); })}) {
        try {
            load();
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + lonely + "\""), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find("pieces.fla.png\" not found"), std::string::npos)
                << e.what();
        }
    }
    other->destroyObjects();
}

// Each load gets a deck of its own with its record's contents, also when the
// record was read before; a file read again in a new context is read anew.
TEST_F(AnimTest, EveryLoadGetsItsOwnDeckOfItsOwnRecordAsTheFileNowIs) {
    auto dir = testing_support::freshDir("anim-decks-again");
    std::filesystem::copy_file(fixture("pieces.fla.png"), dir / "pieces.fla.png");
    const std::string file = (dir / "frames.fla").string(), sheet = (dir / "sheet.fla").string();
    Json frames = engine::readDataFile(framesFile);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next load reads it.
    auto save = [](const std::string& to, const Json& data) { std::ofstream(to) << data.dump(); };
    save(file, frames);
    Json twoDecks = {{"texture", "pieces.fla.png"}, {"1", frames["spriteDeck"]}};
    twoDecks["2"] = twoDecks["1"];
    // The second deck gets a single sprite, so the counts 3 and 1 below show that neither deck was
    // built from the other's record.
    twoDecks["2"]["sprites"] = Json::array({{{"base", 1}, {"size", 1}}});
    save(sheet, twoDecks);

    auto first = newAnim(context), second = newAnim(context);
    first->load(file);
    // The same file with another span: both anims still hold all three sprites, in separate decks.
    second->load(file, 2, 3);
    ASSERT_NE(first->getDeck(), second->getDeck());
    for (const auto& a : {first, second}) {
        EXPECT_EQ(a->getDeck()->getFrameCount(), 3);
        EXPECT_EQ(a->getDeck()->quad(1).topRight.x, 8);
        EXPECT_TRUE(a->getDeck()->texture());
    }
    auto decks = flash::loadSpriteDecks(*context, sheet);
    ASSERT_EQ(decks.size(), 2u);
    EXPECT_EQ(decks[0]->getFrameCount(), 3);
    EXPECT_EQ(decks[1]->getFrameCount(), 1);

    // The file changes; a new context reads it as it is now.
    frames["spriteDeck"]["sprites"] = Json::array({{{"base", 1}, {"size", 1}}});
    // Moves the right edge from 8 to 20, so stale contents would show in the quad as well as in
    // the sprite count.
    frames["spriteDeck"]["quads"][0]["x1"] = 20;
    save(file, frames);
    auto other = contextMgr.newContext();
    auto again = newAnim(other);
    again->load(file);
    EXPECT_EQ(again->getDeck()->getFrameCount(), 1);
    EXPECT_EQ(again->getDeck()->quad(1).topRight.x, 20);
    other->destroyObjects();
}

TEST_F(AnimTest, EveryBuiltDataFileReadsAsDecksAndItsFramesAsAnims) {
    // The art of the build's resources folder (made by the asset build).
    const std::filesystem::path root = std::filesystem::path(NIMBO_WORK_DIR) / "resources";
    // A broken asset build fails here rather than skipping.
    ASSERT_TRUE(std::filesystem::exists(root)) << "no built resources in " << root;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".fla") continue;
        const std::string file = entry.path().string();
        SCOPED_TRACE(file);
        ++files;
        auto decks = flash::loadSpriteDecks(*context, file);
        ASSERT_FALSE(decks.empty());
        EXPECT_GT(decks[0]->getFrameCount(), 0);
        EXPECT_TRUE(decks[0]->texture());
        // Plain sheets are only read as decks, because loading one as an anim throws.
        if (flash::isAnimation(*context->doDataFile(file))) {
            auto a = newAnim(context);
            a->load(file);
            EXPECT_GT(a->getCurve()->size(), 1);
        }
    }
    // Without this, a resources folder holding no data files would pass with nothing checked.
    EXPECT_GT(files, 0);
}

// Keys are 1/24 s apart, so key 13 starts at 12/24 = 0.5 s, the end of the span 1 to 13. The curve
// still has all 14 keys; the last lies beyond that end.
TEST_F(AnimTest, SmokePuffsPlayForHalfASecondAndFasterAtSpeed) {
    const std::string file = std::string(NIMBO_WORK_DIR) + "/resources/episode2/smokepuffs.fla";
    ASSERT_TRUE(std::filesystem::exists(file)) << "no built resources: " << file;
    auto puffs = newAnim(context);
    puffs->load(file, 1, 13);
    ASSERT_EQ(puffs->getCurve()->size(), 14);
    for (int k = 1; k <= 14; ++k)
        EXPECT_NEAR(puffs->getCurve()->key(k).time, (k - 1) / 24.0, 1e-12) << k;
    EXPECT_EQ(puffs->getCurve()->key(1).value, -1);
    EXPECT_EQ(puffs->getCurve()->key(13).value, -1);
    EXPECT_NEAR(puffs->getSpanEnd(), 0.5, 1e-12);
    auto prop = newProp(context);
    auto action = playAnim(*prop, puffs, false, 1.2);
    int framesTaken = 0;
    // The limit of 100 makes a play that never ends fail the count below instead of hanging the
    // test.
    while (!action->isDone() && framesTaken < 100) {
        frames(1);
        ++framesTaken;
    }
    EXPECT_EQ(framesTaken, 25); // 0.5 / 1.2 s is about 0.42 s: 25 frames
    EXPECT_EQ(prop->getIndex(), -1);
}

} // namespace animObjectTest
