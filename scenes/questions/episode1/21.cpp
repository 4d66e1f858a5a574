// Episode 1, scene 3, question 5: the level bowl. A fish bowl on a wheel
// turns slowly, one whole turn; the player keeps its water level by turning
// the device with it, read from the level sensor. The desktop has no sensor,
// and the automatic player cannot turn a device: there it passes at once.
#include "common/libs/config.h"
#include "common/libs/util.h"
#include "common/objects/anim.h"
#include "common/objects/group.h"
#include "common/objects/spriteDeck.h"
#include "common/platform/environment.h"
#include "engine/input.h"
#include "objects/metricMgr.h"
#include "objects/sounds.h"
#include "scenes/questions/episode1/levelBowl.h"
#include "scenes/questions/question.h"

namespace nimbo {

namespace question21 {

constexpr const char* kBowl = "resources/episode1/fishbowl_rotate.fla";
constexpr int kHighlight = 1, kGlass = 2, kFish = 3, kWater = 31, kWheel = 32;
constexpr int kSwimFirst = 3, kSwimLast = 30;
constexpr double kSloshSeconds = 9;

LevelBowl::Frame sensorFrame() {
    if (!DEVICE) return LevelBowl::Frame::Desktop;
    return IOS ? LevelBowl::Frame::Ios : LevelBowl::Frame::Android;
}

engine::LevelReading readLevel() {
    return engine::Input::instance().levelSensor().read();
}

NIMBO_SCRIPT_FILES("scenes/questions/episode1/21",
                   {"resources/episode1/CarnivalBrBlur.png", kBowl});
NIMBO_SCRIPT("scenes/questions/episode1/21") {
    auto q = Question::make(sandbox, metricMgr.getLabel(1, 3, 5));

    auto slosh = q->addSound(SOUND_WATER_SLOSH);
    auto spill = q->addSound(SOUND_WATER_SPILL);

    q->addBackground("resources/episode1/CarnivalBrBlur.png", 2);
    q->addQuestionText("Don't spill the water!");

    auto sprite = [&](int index, int priority) {
        auto prop = q->addSprite(kBowl, index);
        prop->setPriority(priority);
        return prop;
    };
    auto wheel = sprite(kWheel, 3);
    auto water = sprite(kWater, 5);
    auto fish = sprite(kFish, 4);
    auto glass = sprite(kGlass, 6);
    auto highlight = sprite(kHighlight, 7);
    auto contents = newGroup(q->context);
    contents->insertChild(water);
    contents->insertChild(fish);
    auto swim = newAnim(q->context);
    swim->load(kBowl, kSwimFirst, kSwimLast);

    auto bowl = std::make_shared<LevelBowl>(sensorFrame(), readLevel());
    // One frame of the bowl: it fails from here when the water leaves it.
    auto update = [=] {
        bool level = bowl->update(readLevel());
        for (const auto& prop : {glass, wheel, highlight})
            prop->setRot(bowl->bowlRotation());
        if (!level) q->failNoCoord();
        contents->setRot(bowl->contentsRotation());
    };

    q->initialState = q->addState([=](const ScriptArgs&) {
        if (!DEVICE || (!RELEASE && configFlag("TEST_AI"))) return q->winNoCoord();
        for (;;) {
            if (bowl->finishing()) {
                util::waitSeconds(1, update);
                return q->winNoCoord();
            }
            update();
            util::wait();
        }
    });
    q->makeFailState({.before = [spill] { spill->play(); }});
    q->makeWinState(0);

    // No test lists: the automatic player passes through the test setting above.
    q->setRun({.start =
                   [q, slosh, fish, swim] {
                       slosh->play();
                       q->startThread([slosh] {
                           for (;;) {
                               util::wait();
                               util::waitSeconds(kSloshSeconds);
                               slosh->play();
                           }
                       });
                       playAnim(*fish, swim, engine::AnimPlayer::Mode::PingPong);
                   },
               .stop = [fish] { stopAnim(*fish); }});
}

} // namespace question21

} // namespace nimbo
