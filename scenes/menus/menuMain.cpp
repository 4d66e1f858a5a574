// The main menu: a title page (title picture, the three episode buttons and
// the options button) and one page per episode (its background, its button
// at the top, the best-time sign, Play and back), moved between by a state
// machine of six states. It ends when Play or Options raises its event; the
// third episode's button never reacts to a touch.
#include "scenes/menus/menuMain.h"

#include "common/libs/util.h"
#include "common/objects/button.h"
#include "common/objects/font.h"
#include "common/objects/fsm.h"
#include "common/objects/group.h"
#include "common/objects/layer.h"
#include "common/objects/navState.h"
#include "common/objects/sandbox.h"
#include "common/objects/sound.h"
#include "common/objects/spriteDeck.h"
#include "common/objects/textbox.h"
#include "common/objects/touchMgr.h"
#include "common/platform/environment.h"
#include "engine/loop.h"
#include "objects/androidDialogMgr.h"
#include "objects/episodeMgr.h"
#include "objects/sounds.h"
#include "objects/stateMgr.h"
#include "objects/testMgr.h"

#include <algorithm>
#include <array>
#include <vector>

namespace nimbo {

namespace menuMainScreen {

using namespace menuMain;
using engine::Ease;

// The script builds the objects once, and run picks the first state from its argument and then
// waits for an event on the scene. The states slide or place the buttons and the sign between
// OFF_X and their places on the page, and releases of the episode and back buttons send the
// machine from one state to the next. mPageIndex tells which page is current and becomes the page
// of the result. The moves under way are kept in mActions, so that a state entered early can stop
// those of the one before. Touches are off during the first part of a change of page.
constexpr double BUTTON_STAGGER = 0.075;
constexpr double ENTER_TIME = 0.45;
constexpr double EXIT_TIME = 0.25;
constexpr double SELECTED_TIME = 0.7;
constexpr double CANCEL_RADIUS = 150;
constexpr double OFF_X = 1000; // panel x off the right edge of the screen

const char* const SHEET = "resources/menus/menuMain.fla";
const char* const FONT = "resources/TOONISH.ttf";

// The episode buttons' places on the title page.
constexpr std::array<double, 3> TITLE_Y = {220, 50, -120};

// It must be owned by a shared pointer before build is called, since build and the functions under
// it take weak_from_this for their callbacks. In the constructor that pointer would still be
// empty.
class MainMenu : public std::enable_shared_from_this<MainMenu> {
  public:
    MainMenu(const std::shared_ptr<Context>& context, const std::shared_ptr<NavState>& scene)
        : mContext(context), mScene(scene) {}

    void build(bool startOnEpisodePage);
    std::any run(const ScriptArgs& args);
    void backButtonClick();

  private:
    std::shared_ptr<Button> makeButton(const std::shared_ptr<Layer>& layer, int up, int down,
                                       double x, double y);
    void makeEpisodeButton(int episode, int upSprite);
    void makeSign();
    void makeStates();
    void hookPressLook(const std::shared_ptr<Button>& button, int up, int down);

    // Records an eased move so that stopAllActions can stop it.
    void doAction(const ActionPtr& action) {
        if (action) mActions.push_back(action);
    }
    // Moves that have finished also stay listed until this is called. A state calls it before
    // starting its own moves, as an older move still running would pull the same button elsewhere.
    void stopAllActions() {
        for (const ActionPtr& action : mActions)
            action->stop();
        mActions.clear();
    }
    void setBackground(int page);
    void flash(int page);
    void setSignText(int episode);
    void episodeButtonReleased(int episode);
    // Takes an episode number from 1 to 3. TITLE, which is 4, or the unset 0 would index outside
    // the array.
    std::shared_ptr<Button>& episodeButton(int episode) { return mEpisodeButtons[episode - 1]; }

    void introToTitle();
    void directToTitle();
    void main();
    void directToEpisode(int episode);
    void episodeSelected(int episode);
    void back();

    std::shared_ptr<Context> mContext;
    // Weak, because the scene's run and back-key callbacks hold the menu, and a shared pointer
    // back would keep both alive for good.
    std::weak_ptr<NavState> mScene;
    std::shared_ptr<SpriteDeck> mDeck;
    std::shared_ptr<Sound> mTap;
    std::shared_ptr<Group> mTitleGroup, mPanel;
    std::shared_ptr<Prop> mTitlePicture, mTitleLogo, mFlash;
    std::array<std::shared_ptr<Prop>, 3> mBackgrounds;
    std::array<std::shared_ptr<Button>, 3> mEpisodeButtons;
    std::shared_ptr<Button> mOptions, mPlay, mBack;
    std::shared_ptr<Prop> mSign;
    std::shared_ptr<Textbox> mSignShadow, mSignText;
    std::shared_ptr<Fsm> mFsm;
    std::shared_ptr<State> mIntroToTitleState, mDirectToTitleState, mMainState,
        mDirectToEpisodeState, mEpisodeSelectedState, mBackState;
    std::shared_ptr<Thread> mFlashThread;
    std::shared_ptr<Layer> mBackgroundLayer, mControlLayer;
    // Holds the moves of buttons, sign and logo. The flash's colour fades are not recorded, so
    // stopAllActions leaves them running.
    std::vector<ActionPtr> mActions;
    int mPageIndex = 0; // unset until the first state runs
};

std::shared_ptr<Button> MainMenu::makeButton(const std::shared_ptr<Layer>& layer, int up, int down,
                                             double x, double y) {
    auto button = newButton(mContext);
    button->setDeck(mDeck);
    button->setIndex(up);
    button->setCancelRadius(CANCEL_RADIUS);
    button->setLayer(layer);
    button->setLoc(x, y);
    hookPressLook(button, up, down);
    return button;
}

// Touch-down plays the tap and shows the pressed sprite; leaving the cancel
// radius shows the sprite at rest, coming back the pressed one again.
void MainMenu::hookPressLook(const std::shared_ptr<Button>& button, int up, int down) {
    Button* b = button.get();
    // The sound is copied into the callback, so mTap must be set before the first button is made.
    // The release is not handled here: each button's own onTouchUp puts the sprite at rest back.
    std::shared_ptr<Sound> tap = mTap;
    button->onTouchDown = [b, tap, down](double, double, int) {
        tap->play();
        b->setIndex(down);
    };
    button->onTouchCancelRadiusExit = [b, up](double, double, int) { b->setIndex(up); };
    button->onTouchCancelRadiusEnter = [b, down](double, double, int) { b->setIndex(down); };
}

void MainMenu::makeEpisodeButton(int episode, int upSprite) {
    double y = TITLE_Y[episode - 1];
    // The pressed sprite follows the one at rest in the sheet: 2 and 3 for episode 1, 4 and 5 for
    // episode 2.
    auto button = makeButton(mControlLayer, upSprite, upSprite + 1, OFF_X, y);
    button->setGroup(mPanel);
    button->setLoc(OFF_X, y);
    std::weak_ptr<MainMenu> self = weak_from_this();
    Button* b = button.get();
    button->onTouchUp = [self, b, episode, upSprite](double, double, int) {
        // Touches go off at the release, before the state changes, and episodeSelected turns them
        // on again once the other buttons have left.
        touchMgr.setEnabled(false);
        b->setIndex(upSprite);
        if (auto menu = self.lock()) menu->episodeButtonReleased(episode);
    };
    episodeButton(episode) = button;
}

void MainMenu::episodeButtonReleased(int episode) {
    // On the title page mPageIndex is TITLE, 4, so either episode passes the first test. While
    // going back it still names the page being left, so the second test is what lets the player
    // choose that same episode again: leaving page 2, a release on button 2 has 2 equal to
    // mPageIndex but finds mBackState.
    if (episode != mPageIndex || mFsm->getState() == mBackState)
        mFsm->goTo(mEpisodeSelectedState, episode);
}

void MainMenu::makeSign() {
    mSign = newProp(mContext);
    mSign->setDeck(mDeck);
    mSign->setIndex(1);
    mSign->setLayer(mControlLayer);
    mSign->setGroup(mPanel);
    mSign->setLoc(OFF_X, 80);
    auto font = loadFont(*mContext, FONT, 14);
    // Both texts are children of the sign, so the states move only mSign and the texts follow.
    // Colours are given from 0 to 255 and divided as doubles, so 166 becomes about 0.65.
    auto makeText = [&](double x, double y, double r, double g, double b, int priority) {
        auto text = newTextbox(mContext);
        text->setFont(font);
        text->setAlignment(engine::Align::Center);
        text->textBox().setRect(350, 75);
        text->setSize(350, 75);
        text->setParent(mSign);
        text->setLoc(x, y);
        text->setRot(2);
        text->setColor(r / 255, g / 255, b / 255, 1);
        text->setPriority(priority);
        text->setLayer(mControlLayer);
        return text;
    };
    // The shadow stands 3 to the right of the text and 3 below it, and its lower priority puts it
    // behind.
    mSignShadow = makeText(3, -36, 166, 87, 23, 1);
    mSignText = makeText(0, -33, 250, 240, 213, 2);
}

void MainMenu::build(bool startOnEpisodePage) {
    auto scene = mScene.lock();
    // The sheet, the sound and the layers come first, because makeButton and makeSign use them.
    mDeck = loadSpriteDeck(*mContext, SHEET);
    mTap = newSound(mContext);
    mTap->load(SOUND_TURTLE_TAPSHELL);

    mBackgroundLayer = newLayer(mContext);
    mControlLayer = newLayer(mContext);
    scene->pushLayer(mBackgroundLayer);
    scene->pushLayer(mControlLayer);

    // The title picture and the logo form the title group.
    mTitleGroup = newGroup(mContext);
    mTitlePicture = newProp(mContext);
    mTitlePicture->setDeck(mDeck);
    mTitlePicture->setIndex(14);
    mTitlePicture->setLayer(mBackgroundLayer);
    mTitlePicture->setGroup(mTitleGroup);
    mTitleLogo = newProp(mContext);
    mTitleLogo->setDeck(mDeck);
    mTitleLogo->setIndex(13);
    mTitleLogo->setLayer(mBackgroundLayer);
    mTitleLogo->setGroup(mTitleGroup);
    mTitleLogo->setPriority(1);
    mTitleLogo->setLoc(8, 1);
    // The first state sets the background only when run starts, so without this the title picture
    // would already be visible on a menu that opens on an episode page.
    if (startOnEpisodePage) mTitleGroup->setVisible(false);

    const char* images[2] = {"resources/menus/fairgame.png", "resources/menus/menuOutSick.png"};
    for (int i = 0; i < 3; ++i) {
        auto background = newProp(mContext);
        // Background i belongs to page i + 1. The third one gets no texture, but it still needs an
        // object, since setBackground goes through all three.
        if (i < 2) background->loadTexture(images[i], 960, 640);
        background->setLayer(mBackgroundLayer);
        background->setVisible(false);
        mBackgrounds[i] = background;
    }

    mFlash = newProp(mContext);
    mFlash->loadTexture("resources/white-square.png", 16, 16);
    // The 16 by 16 square becomes 960 by 800, enough to cover the 960 by 640 backgrounds. It
    // starts with all four channels at 0, so it is not seen until a fade raises them.
    mFlash->setScl(60, 50);
    mFlash->setColor(0, 0, 0, 0);
    mFlash->setPriority(10);
    mFlash->setLayer(mBackgroundLayer);

    mPanel = newGroup(mContext);
    // Places inside the panel are relative to this point: x 0 stands at 320 on the screen and
    // OFF_X at 1320. The back button is not in the panel, so its places, -320 and -1320, are given
    // directly.
    mPanel->setLoc(320, 0);
    makeEpisodeButton(1, 2);
    makeEpisodeButton(2, 4);
    // The third episode's button: one sprite, and its touches stay off.
    mEpisodeButtons[2] = newButton(mContext);
    mEpisodeButtons[2]->setDeck(mDeck);
    mEpisodeButtons[2]->setIndex(12);
    mEpisodeButtons[2]->setCancelRadius(CANCEL_RADIUS);
    mEpisodeButtons[2]->setTouchEnabled(false);
    mEpisodeButtons[2]->setLayer(mControlLayer);
    mEpisodeButtons[2]->setGroup(mPanel);
    mEpisodeButtons[2]->setLoc(OFF_X, TITLE_Y[2]);

    std::weak_ptr<MainMenu> self = weak_from_this();
    std::weak_ptr<NavState> weakScene = scene;

    mOptions = makeButton(mControlLayer, 6, 7, OFF_X, -260);
    mOptions->setGroup(mPanel);
    mOptions->setLoc(OFF_X, -260);
    mOptions->onTouchUp = [self, weakScene](double, double, int) {
        auto menu = self.lock();
        if (!menu) return;
        menu->mOptions->setIndex(6);
        // A second release during the fade would otherwise start another thread and raise the
        // event twice.
        menu->mOptions->setTouchEnabled(false);
        // The fade is waited for in a thread, so the touch callback returns at once and the event
        // comes only when the screen is white. The pointers are locked anew inside, because the
        // menu may be gone by then.
        newThread(menu->mContext)->run([self, weakScene] {
            auto m = self.lock();
            if (!m) return;
            m->mFlash->setVisible(true);
            ActionPtr white = m->mFlash->seekColor(1, 1, 1, 1, 0.075, Ease::EaseIn);
            util::wait(white);
            if (auto s = weakScene.lock()) s->setEvent(EVENT_GOTO_OPTIONS);
        });
    };

    mPlay = makeButton(mControlLayer, 11, 10, OFF_X, -230);
    mPlay->setGroup(mPanel);
    mPlay->setLoc(OFF_X, -230);
    mPlay->onTouchUp = [self, weakScene](double, double, int) {
        auto menu = self.lock();
        if (!menu) return;
        menu->mPlay->setIndex(11);
        // No page change is needed here: run reads mPageIndex after the event, and on an episode
        // page that is the chosen episode.
        if (auto s = weakScene.lock()) s->setEvent(EVENT_GOTO_EPISODE);
    };

    makeSign();

    mBack = makeButton(mControlLayer, 8, 9, -1320, -260);
    mBack->onTouchUp = [self](double, double, int) {
        auto menu = self.lock();
        if (!menu) return;
        menu->mBack->setIndex(8);
        menu->mFsm->goTo(menu->mBackState);
    };

    mFlashThread = newThread(mContext);
    makeStates();
}

void MainMenu::makeStates() {
    std::weak_ptr<MainMenu> self = weak_from_this();
    mFsm = newFsm(mContext);
    auto makeState = [&](auto body) {
        auto state = newState(mContext);
        // The lock is held while the body runs, its waits included, so the menu cannot be
        // destroyed in the middle of a state.
        state->script([self, body](const ScriptArgs& args) {
            if (auto menu = self.lock()) body(*menu, args);
        });
        return state;
    };
    // The episode must be passed to goTo as an int, since another type makes any_cast throw.
    // Without an argument the first episode is taken.
    auto episodeArg = [](const ScriptArgs& args) {
        return args.empty() ? EP1 : std::any_cast<int>(args[0]);
    };
    mIntroToTitleState = makeState([](MainMenu& m, const ScriptArgs&) { m.introToTitle(); });
    mDirectToTitleState = makeState([](MainMenu& m, const ScriptArgs&) { m.directToTitle(); });
    mMainState = makeState([](MainMenu& m, const ScriptArgs&) { m.main(); });
    mDirectToEpisodeState = makeState(
        [episodeArg](MainMenu& m, const ScriptArgs& args) { m.directToEpisode(episodeArg(args)); });
    mEpisodeSelectedState = makeState(
        [episodeArg](MainMenu& m, const ScriptArgs& args) { m.episodeSelected(episodeArg(args)); });
    mBackState = makeState([](MainMenu& m, const ScriptArgs&) { m.back(); });
}

void MainMenu::setBackground(int page) {
    // For TITLE, 4, no background matches, as i + 1 runs from 1 to 3. For page 2 only
    // mBackgrounds[1] is shown.
    mTitleGroup->setVisible(page == TITLE);
    for (int i = 0; i < 3; ++i)
        mBackgrounds[i]->setVisible(page == i + 1);
}

// Up to full white, switch the background under it, and fade back out
// without waiting.
void MainMenu::flash(int page) {
    mFlash->setVisible(true);
    ActionPtr white = mFlash->seekColor(1, 1, 1, 1, 0.075, Ease::EaseIn);
    // Blocks the caller for the 0.075 seconds up to white, so that the change of picture is
    // hidden. It must therefore be called from a state or a thread that may wait.
    util::wait(white);
    setBackground(page);
    mFlash->seekColor(0, 0, 0, 0, 0.15, Ease::EaseOut);
}

void MainMenu::setSignText(int episode) {
    std::string text = stateMgr.getEpisodeBestTimeText(episode);
    mSignShadow->setString(text);
    mSignText->setString(text);
}

void MainMenu::introToTitle() {
    setBackground(TITLE);
    doAction(mTitleLogo->seekLoc(-125, 1, 0.75, Ease::SharpEaseIn));
    mPageIndex = TITLE;
    for (int episode = 1; episode <= 3; ++episode) {
        doAction(episodeButton(episode)->seekLoc(0, TITLE_Y[episode - 1], 0.75, Ease::SharpEaseIn));
        util::waitSeconds(BUTTON_STAGGER);
    }
    doAction(mOptions->seekLoc(0, -260, 0.75, Ease::SharpEaseIn));
    testMgr.setContinue(episodeButton(1));
    // Reached after three pauses of 0.075 seconds, 0.225 in all, while the 0.75 second moves are
    // still under way. The main state can thus accept a choice before the buttons have arrived,
    // and episodeSelected then stops the moves.
    mFsm->goTo(mMainState);
}

void MainMenu::directToTitle() {
    mTitleLogo->setLoc(-125, 1);
    mPageIndex = TITLE;
    setBackground(TITLE);
    for (int episode = 1; episode <= 3; ++episode)
        episodeButton(episode)->setLoc(0, TITLE_Y[episode - 1]);
    mOptions->setLoc(0, -260);
    testMgr.setContinue(episodeButton(1));
    mFsm->goTo(mMainState);
}

void MainMenu::main() {
    // Both ways to the title and the way back end here, so this is where the title page is sure to
    // take touches, whatever the state before left.
    touchMgr.setEnabled(true);
    mTitleLogo->setLoc(-125, 1);
}

void MainMenu::directToEpisode(int episode) {
    // Shows the page at once, without moves or waits, and has to leave the objects where
    // episodeSelected would have brought them. A change to the places in one must be made in the
    // other.
    setSignText(episode);
    mPageIndex = episode;
    setBackground(episode);
    stopAllActions();
    touchMgr.setEnabled(true);
    mOptions->setLoc(OFF_X, -260);
    for (int other = 3; other >= 1; --other)
        if (other != episode) episodeButton(other)->setLoc(OFF_X, TITLE_Y[other - 1]);
    mBack->setTouchEnabled(true);
    episodeButton(episode)->setLoc(0, 220);
    // At the top of its own page the button is only a heading. The back state turns its touches on
    // again.
    episodeButton(episode)->setTouchEnabled(false);
    mSign->setLoc(0, 80);
    mPlay->setLoc(0, -230);
    mBack->setLoc(-320, -260);
    testMgr.setContinue(mPlay);
}

void MainMenu::episodeSelected(int episode) {
    episodeButton(episode)->setTouchEnabled(false);
    setSignText(episode);
    mPageIndex = episode;
    stopAllActions();
    touchMgr.setEnabled(false);
    // Waits until the screen is white. With the two pauses of the loop and the 0.25 seconds after
    // it, touches stay off for about 0.075 + 0.15 + 0.25 = 0.475 seconds.
    flash(episode);
    doAction(mOptions->seekLoc(OFF_X, -260, EXIT_TIME, Ease::Linear));
    for (int other = 3; other >= 1; --other) {
        if (other == episode) continue;
        util::waitSeconds(BUTTON_STAGGER);
        doAction(episodeButton(other)->seekLoc(OFF_X, TITLE_Y[other - 1], EXIT_TIME, Ease::Linear));
    }
    util::waitSeconds(0.25);
    touchMgr.setEnabled(true);
    doAction(episodeButton(episode)->seekLoc(0, 220, SELECTED_TIME, Ease::EaseIn));
    util::waitSeconds(0.25);
    doAction(mSign->seekLoc(0, 80, ENTER_TIME, Ease::SharpEaseIn));
    util::waitSeconds(BUTTON_STAGGER);
    doAction(mPlay->seekLoc(0, -230, ENTER_TIME, Ease::SharpEaseIn));
    ActionPtr back = mBack->seekLoc(-320, -260, ENTER_TIME, Ease::SharpEaseIn);
    doAction(back);
    // Play started just before with the same duration, so it is in place too when the tests are
    // given it as the button to press.
    util::wait(back);
    testMgr.setContinue(mPlay);
}

void MainMenu::back() {
    touchMgr.setEnabled(false);
    stopAllActions();
    mTitleLogo->setLoc(-125, 1);
    std::weak_ptr<MainMenu> self = weak_from_this();
    // The flash runs in its own thread here, so that Play, back and the sign start leaving while
    // the screen is still turning white. In episodeSelected the moves wait for the white instead.
    mFlashThread->run([self] {
        if (auto menu = self.lock()) menu->flash(TITLE);
    });
    doAction(mPlay->seekLoc(OFF_X, -230, EXIT_TIME, Ease::SharpEaseOut));
    doAction(mBack->seekLoc(-1320, -260, EXIT_TIME, Ease::SharpEaseOut));
    util::waitSeconds(BUTTON_STAGGER);
    doAction(mSign->seekLoc(OFF_X, 80, EXIT_TIME, Ease::SharpEaseOut));
    util::waitSeconds(0.25);
    touchMgr.setEnabled(true);
    // Still the episode being left, as mPageIndex becomes TITLE only at the end. It has to be 1 to
    // 3 here, because it is used to pick a button.
    int page = mPageIndex;
    // The third episode's button never takes touches.
    if (page == EP1 || page == EP2) episodeButton(page)->setTouchEnabled(true);
    // Episode 1 has the same place, y 220, on the title page and on its own, so it need not
    // travel. Episode 2 goes from 220 back to 50.
    if (page != EP1)
        doAction(episodeButton(page)->seekLoc(0, TITLE_Y[page - 1], SELECTED_TIME, Ease::EaseIn));
    util::waitSeconds(0.25);
    for (int other = 1; other <= 3; ++other) {
        if (other == page) continue;
        doAction(
            episodeButton(other)->seekLoc(0, TITLE_Y[other - 1], ENTER_TIME, Ease::SharpEaseIn));
        util::waitSeconds(BUTTON_STAGGER);
    }
    ActionPtr options = mOptions->seekLoc(0, -260, ENTER_TIME, Ease::SharpEaseIn);
    doAction(options);
    util::wait(options);
    mPageIndex = TITLE;
    mFsm->goTo(mMainState);
}

// The Android back key: "Really Quit?" on the resting title page, back to
// the title from an episode page, nothing while going back or entering.
void MainMenu::backButtonClick() {
    if (!ANDROID) return;
    std::shared_ptr<State> state = mFsm->getState();
    if (state == mMainState) {
        androidDialogMgr.show("Really Quit?", [](bool yes) {
            if (yes) engine::Loop::instance().quit();
        });
    } else if (state == mEpisodeSelectedState || state == mDirectToEpisodeState) {
        // The key has no button to play the tap, so it is played here.
        mTap->play();
        mFsm->goTo(mBackState);
    }
}

std::any MainMenu::run(const ScriptArgs& args) {
    auto scene = mScene.lock();
    testMgr.setScreenState(TestMgr::SCREEN_MENU_MAIN);
    touchMgr.setMultiEnabled(false);
    std::optional<int> page;
    // No page, or an empty one, means the title with its intro, and 0 means the title without it.
    // The value must be an int, or any_cast throws.
    if (!args.empty() && args[0].has_value()) page = std::any_cast<int>(args[0]);
    if (!page) {
        mFsm->goTo(mIntroToTitleState);
    } else if (*page == 0) {
        mFsm->goTo(mDirectToTitleState);
    } else {
        int episodes = int(episodeMgr.size());
        // The title is asked for with 0, not with TITLE: with three episodes, 4 would be clamped
        // to page 3. std::clamp needs at least one episode, and there are buttons for no more than
        // three.
        mFsm->goTo(mDirectToEpisodeState, std::clamp(*page, 1, episodes));
    }
    Result result;
    result.event = scene->waitEvent();
    touchMgr.setMultiEnabled(true);
    // Read after the wait, so it is the page current when run resumes, even if the menu was opened
    // on another.
    result.page = mPageIndex;
    return result;
}

NIMBO_SCRIPT("scenes/menus/menuMain") {
    auto context = sandbox.getContext();
    auto scene = sandbox.get<std::shared_ptr<NavState>>("scene");
    std::optional<int> page;
    if (!args.empty() && args[0].has_value()) page = std::any_cast<int>(args[0]);
    auto menu = std::make_shared<MainMenu>(context, scene);
    // Only tells build whether to hide the title at first. The page itself is chosen by run from
    // its own arguments.
    menu->build(page && *page != 0);
    scene->setField("EVENT_GOTO_EPISODE", EVENT_GOTO_EPISODE);
    scene->setField("EVENT_GOTO_INFO", EVENT_GOTO_INFO);
    scene->setField("EVENT_GOTO_OPTIONS", EVENT_GOTO_OPTIONS);
    scene->run = [menu](NavState&, const ScriptArgs& runArgs) { return menu->run(runArgs); };
    scene->onBackButtonClick = [menu](NavState&) { menu->backButtonClick(); };
}

} // namespace menuMainScreen

} // namespace nimbo
