// The checkpoint screen, after every passed scene: a rating chosen by the
// scene's number and, after the episode's last scene, the episode time, a
// new-record note and, on devices, the review prompt. File arguments: the
// episode time (absent unless the scene is the last), the new-record flag,
// the episode and the scene. A touch anywhere continues: run returns
// EVENT_CONTINUE (1), or EVENT_GOTO_MAIN_MENU (2) after the last scene, once
// any review prompt is answered.
//
// A "Rate Now" answer is recorded (the rated flag and its metric) and saved
// before the store page is opened, on iOS and Android alike, so a player who
// rated is never asked again, even when the store visit ends the game.
#include "scenes/menus/menuCheckpoint.h"
#include "common/libs/config.h"
#include "common/objects/font.h"
#include "common/objects/navState.h"
#include "common/objects/sandbox.h"
#include "common/objects/sound.h"
#include "common/objects/spriteDeck.h"
#include "common/objects/textbox.h"
#include "common/objects/touchMgr.h"
#include "common/platform/environment.h"
#include "engine/input.h"
#include "engine/nativeDialog.h"
#include "objects/clouds.h"
#include "objects/episodeMgr.h"
#include "objects/globals.h"
#include "objects/metricMgr.h"
#include "objects/sky.h"
#include "objects/sounds.h"
#include "objects/stateMgr.h"
#include "objects/testMgr.h"
#include "objects/timer.h"
#include "scenes/menus/screenArgs.h"

namespace nimbo {

namespace checkpoint {

const Rating& ratingOf(int scene) {
    static const Rating kRatings[] = {
        {"Now we can confidently say...", "YOU HAVE A PULSE", 52},
        {"The majority agrees...you are at least a:", "BONEHEAD", 72},
        {"6 out of 10 chimpanzees consider you:", "SLIGHTLY SMART", 52},
        {"You are now an:", "AVERAGE MAMMAL", 52},
        {"For the time being, you are a:", "GENIUS", 72},
    };
    return kRatings[std::clamp(scene, 1, 5) - 1];
}

std::string timeText(double seconds) {
    return "<c:2E2E2E>Your time:  <c><c:080>" + formattedTime(seconds) + " <c><c:2E2E2E>seconds<c>";
}

} // namespace checkpoint

namespace menuCheckpointScreen {

constexpr int EVENT_CONTINUE = 1;
constexpr int EVENT_GOTO_MAIN_MENU = 2;
constexpr const char* kFont = "resources/TOONISH.ttf";
constexpr const char* kRatingCharacters = " ABDEGHILMNOPRSTUVY";

struct Review {
    bool finished = true;
    bool rateNow = false;
};

// A centred text whose first line starts at `top`, in a box `width` by
// `height` drawn at `scale`.
std::shared_ptr<Textbox> makeText(Context& context, const std::shared_ptr<Layer>& layer,
                                  const std::shared_ptr<Font>& font, const std::string& text,
                                  double top, double width, double height, double scale = 1) {
    auto box = newTextbox(context);
    box->setFont(font);
    box->setAlignment(engine::Align::Center);
    box->setSize(width, height);
    box->setScl(scale, scale);
    box->setLoc(0, top - scale * height / 2);
    box->setString(text);
    box->setLayer(layer);
    return box;
}

// Records a "Rate Now" and saves it, then opens the store page.
void rateNow(const std::string& linkKey) {
    stateMgr.setHaveRatedApp(true);
    metricMgr.clickReviewPopUp(true);
    stateMgr.save();
    engine::Input::instance().lifecycle().openLink(configString(linkKey));
}

// The review prompt after the last checkpoint on a device, until the player
// has once chosen "Rate Now".
void review() {
    if (!DEVICE || stateMgr.getHaveRatedApp()) return;
    metricMgr.impressionReviewPopUp();
    auto state = std::make_shared<Review>();
    state->finished = false;
    engine::NativeDialog& dialog = engine::NativeDialog::instance();
    dialog.setFontFile(kFont);
    dialog.show("Like Nimbo Quiz?", "Leave a review and let us know! We'd really appreciate it!",
                "Rate Now", "Rate Later", false, [state](bool positive) {
                    state->rateNow = positive;
                    state->finished = true;
                });
    if (IOS) stateMgr.save();
    while (!state->finished)
        safe::yield();
    if (state->rateNow) {
        rateNow(IOS ? "REVIEW_LINK_IOS" : AMAZON ? "REVIEW_LINK_AMAZON" : "REVIEW_LINK_ANDROID");
    } else {
        metricMgr.clickReviewPopUp(false);
        if (!IOS) stateMgr.save();
    }
}

NIMBO_SCRIPT("scenes/menus/menuCheckpoint") {
    auto context = sandbox.getContext();
    auto scene = sandbox.get<std::shared_ptr<NavState>>("scene");
    const std::optional<double> episodeTime = numberArg(args, 0);
    const bool newRecord = flagArg(args, 1);
    const int episode = intArg(args, 2).value_or(globals ? globals->curEpisodeIndex : 1);
    const int sceneIndex = intArg(args, 3).value_or(globals ? globals->curSceneIndex : 1);
    const int sceneCount = int(loadEpisode(episode).scenes.size());
    const bool last = sceneIndex >= sceneCount;

    auto layer = newLayer(context);
    scene->pushLayer(layer);
    newBlueSky(context)->setLayer(layer);
    auto clouds = newClouds(context);
    clouds->setLayer(layer);
    auto deck = loadSpriteDeck(*context, "resources/menus/CHECKPOINT.fla");
    auto banner = newProp(context);
    banner->setDeck(deck);
    banner->setIndex(1);
    banner->setLayer(layer);
    auto heading = newProp(context);
    heading->setDeck(deck);
    heading->setIndex(last ? 3 : 2);
    heading->setLayer(layer);

    const checkpoint::Rating& rating = checkpoint::ratingOf(sceneIndex);
    const auto dark = [](const std::shared_ptr<Textbox>& box) {
        box->setColor(0.18, 0.18, 0.18, 1);
    };
    dark(makeText(*context, layer, loadFont(*context, kFont, 20), rating.prefix, 112, 800, 60));
    // The rating word is drawn at 0.6 of its size, so the longest fits between the banners.
    auto word = makeText(*context, layer,
                         loadFont(*context, kFont, rating.size, std::string(kRatingCharacters)),
                         rating.word, 62, 1300, 200, 0.6);
    word->setColor(0.85, 0.2, 0.1, 1);
    if (episodeTime)
        makeText(*context, layer, loadFont(*context, kFont, 22), checkpoint::timeText(*episodeTime),
                 -45, 800, 60);
    if (newRecord)
        makeText(*context, layer, loadFont(*context, kFont, 26), "<c:FF8000>New Record!<c>", -105,
                 800, 70);
    dark(makeText(*context, layer, loadFont(*context, kFont, 20), "Touch anywhere to continue.",
                  -195, 800, 60));

    auto click = newSound(context);
    click->load(SOUND_BUTTON_MAINMENU);
    clouds->play();
    if (last && globals && globals->timer) globals->timer->pause();

    // The screen's layer takes a touch anywhere.
    NavState* s = scene.get();
    scene->onTouchDown = [s, click, last](double, double, int) {
        click->play();
        s->setEvent(last ? EVENT_GOTO_MAIN_MENU : EVENT_CONTINUE);
    };
    scene->run = [layer, clouds, last](NavState& nav, const ScriptArgs&) -> std::any {
        testMgr.setScreenState(TestMgr::SCREEN_MENU_CHECKPOINT);
        testMgr.setContinue(layer);
        std::optional<int> event = nav.waitEvent();
        if (last) review();
        clouds->stop();
        return event;
    };
}

} // namespace menuCheckpointScreen

} // namespace nimbo
