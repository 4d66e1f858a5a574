// The fail screen, after a failed question: give up, start over and, when
// allowed, continue, with the continues left shown as apples. Its run takes
// the number of continues left (0 to 3) and returns EVENT_GOTO_MAIN_MENU (1),
// EVENT_START_OVER (2) or EVENT_CONTINUE (3). Three layouts: continues left
// (three buttons, Continue spends the rightmost whole apple), none left
// (Continue shown untouchable, the timer frozen) and scene 1 (no apples, no
// Continue, the timer frozen). The Android back key gives up.
#include "common/libs/util.h"
#include "common/objects/anim.h"
#include "common/objects/button.h"
#include "common/objects/navState.h"
#include "common/objects/sandbox.h"
#include "common/objects/sound.h"
#include "common/objects/spriteDeck.h"
#include "common/objects/thread.h"
#include "common/objects/touchMgr.h"
#include "objects/clouds.h"
#include "objects/fail.h"
#include "objects/globals.h"
#include "objects/metricMgr.h"
#include "objects/sky.h"
#include "objects/sounds.h"
#include "objects/testMgr.h"
#include "objects/timer.h"
#include "scenes/menus/screenArgs.h"

#include <array>

namespace nimbo {

namespace menuFailScreen {

// The script builds the screen once into a FailScreen, and each run lays it out afresh for the
// continues it is given, then waits for an event on the scene. The buttons and the back key end
// the wait by raising that event, Continue only after an apple has been eaten. A button's release
// turns touches off for the whole program, and run turns them on again once the event has come.
// The lambda stored as the scene's run holds the shared pointer to the FailScreen, and the raw
// pointers in the other callbacks depend on it.
constexpr int EVENT_GOTO_MAIN_MENU = 1;
constexpr int EVENT_START_OVER = 2;
constexpr int EVENT_CONTINUE = 3;

constexpr const char* kSheet = "resources/menus/FAIL.fla";
constexpr int SPRITE_APPLE_WHOLE = 1;
constexpr int SPRITE_APPLE_EATEN = 12;
constexpr int SPRITE_SNAIL = 15;
constexpr double kButtonY = -241;
// Crossing this distance while a finger is down fires the exit and enter handlers set in
// makeButton.
constexpr double kCancelRadius = 150;

struct FailScreen {
    std::shared_ptr<Context> context;
    std::shared_ptr<NavState> scene;
    std::shared_ptr<Clouds> clouds;
    std::array<std::shared_ptr<Prop>, 3> apples;
    std::array<std::shared_ptr<Anim>, 3> eating;
    std::shared_ptr<Button> giveUp, startOver, proceed;
    std::shared_ptr<Sound> tap, taunt, chomp;
    int continues = 0;
};

// A button of the sheet: the sprite at rest and while pressed, the tap sound
// on a press, the look following the cancel radius, `act` on a release inside.
std::shared_ptr<Button> makeButton(FailScreen& s, const std::shared_ptr<SpriteDeck>& deck,
                                   const std::shared_ptr<Layer>& layer, int rest, int pressed,
                                   std::function<void()> act) {
    auto button = newButton(s.context);
    button->setDeck(deck);
    button->setIndex(rest);
    button->setCancelRadius(kCancelRadius);
    button->setLayer(layer);
    // A raw pointer, because the callbacks are stored in the button itself and a shared one would
    // keep it alive for good. The tap sound is read here as well, so it must be made before the
    // first button.
    Button* b = button.get();
    Sound* tap = s.tap.get();
    button->onTouchDown = [b, tap, pressed](double, double, int) {
        tap->play();
        b->setIndex(pressed);
    };
    button->onTouchCancelRadiusExit = [b, rest](double, double, int) { b->setIndex(rest); };
    button->onTouchCancelRadiusEnter = [b, pressed](double, double, int) { b->setIndex(pressed); };
    button->onTouchCancel = [b, rest](double, double, int) { b->setIndex(rest); };
    button->onTouchUp = [b, rest, act](double, double, int) {
        // Off before `act`, so that no second button can be released while the first one's action
        // is under way. This matters most for Continue, whose event comes only after the
        // animation.
        touchMgr.setEnabled(false);
        b->setIndex(rest);
        act();
    };
    return button;
}

void giveUp(FailScreen& s) {
    // The back key comes here without a button release, so the touches and the sprite at rest are
    // set here too.
    touchMgr.setEnabled(false);
    s.giveUp->setIndex(22);
    s.scene->setEvent(EVENT_GOTO_MAIN_MENU);
}

// The rightmost whole apple is eaten, then the screen raises EVENT_CONTINUE.
void spendContinue(FailScreen& s) {
    // The wait for the animation needs a thread of its own, so that the touch callback can return
    // at once.
    auto thread = newThread(s.context);
    FailScreen* screen = &s;
    thread->run([screen] {
        screen->chomp->play();
        // With 2 continues the index is 1, the middle apple, which is the last one layOut showed
        // whole. The clamp keeps the index within 0 to 2. The count is not lowered here, since the
        // next run takes its own from its argument.
        int apple = std::clamp(screen->continues, 1, 3) - 1;
        auto action = playAnim(*screen->apples[apple], screen->eating[apple]);
        util::wait(action);
        screen->scene->setEvent(EVENT_CONTINUE);
    });
}

void layOut(FailScreen& s) {
    // An earlier run may have hidden or eaten apples and moved buttons, so everything the special
    // layouts change is first put back. With 2 continues, apples 0 and 1 are whole and apple 2 is
    // eaten.
    for (int i = 0; i < 3; ++i) {
        s.apples[i]->setIndex(i < s.continues ? SPRITE_APPLE_WHOLE : SPRITE_APPLE_EATEN);
        s.apples[i]->setVisible(true);
    }
    s.giveUp->setLoc(-250, kButtonY);
    s.startOver->setLoc(0, kButtonY);
    s.proceed->setLoc(250, kButtonY);
    s.proceed->setIndex(19);
    s.proceed->setVisible(true);
    s.proceed->setTouchEnabled(true);
    // This case is tested before scene 1, so with no continues the apples stay visible, all eaten,
    // in that scene too.
    if (s.continues == 0) {
        if (globals && globals->timer) globals->timer->stop();
        s.proceed->setIndex(20);
        s.proceed->setTouchEnabled(false);
    } else if (globals && globals->curSceneIndex == 1) {
        if (globals->timer) globals->timer->stop();
        for (const auto& apple : s.apples)
            apple->setVisible(false);
        // Hidden, it is still offered touches where it would stand.
        s.proceed->setVisible(false);
        s.proceed->setTouchEnabled(false);
        s.giveUp->setLoc(-180, kButtonY);
        s.startOver->setLoc(200, kButtonY);
    }
}

NIMBO_SCRIPT("scenes/menus/menuFail") {
    auto screen = std::make_shared<FailScreen>();
    FailScreen& s = *screen;
    s.context = sandbox.getContext();
    s.scene = sandbox.get<std::shared_ptr<NavState>>("scene");
    auto layer = newLayer(s.context);
    s.scene->pushLayer(layer);

    newBlueSky(s.context)->setLayer(layer);
    s.clouds = newClouds(s.context);
    s.clouds->setLayer(layer);
    auto deck = loadSpriteDeck(*s.context, kSheet);
    auto snail = newProp(s.context);
    snail->setDeck(deck);
    snail->setIndex(SPRITE_SNAIL);
    snail->setLayer(layer);
    auto stamp = newProp(s.context);
    stamp->loadTexture(Fail::kImage, Fail::kWidth, Fail::kHeight);
    stamp->setLoc(Fail::kRestX, Fail::kRestY);
    stamp->setScl(Fail::kRestScale, Fail::kRestScale);
    stamp->setLayer(layer);
    for (int i = 0; i < 3; ++i) {
        s.apples[i] = newProp(s.context);
        s.apples[i]->setDeck(deck);
        s.apples[i]->setIndex(SPRITE_APPLE_WHOLE);
        // The apples stand at x -120, 0 and 120, so a higher index is further right, which
        // spendContinue relies on.
        s.apples[i]->setLoc(-120 + 120 * i, 250);
        s.apples[i]->setPriority(1);
        s.apples[i]->setLayer(layer);
        s.eating[i] = newAnim(s.context);
        s.eating[i]->load(kSheet, 1, 13);
    }
    s.tap = newSound(s.context);
    s.tap->load(SOUND_TURTLE_TAPSHELL);
    s.taunt = newSound(s.context);
    s.taunt->load(SOUND_MONKEY_TAUNT);
    s.chomp = newSound(s.context);
    s.chomp->load(SOUND_CHOMP);

    FailScreen* f = screen.get();
    s.giveUp = makeButton(s, deck, layer, 22, 21, [f] { giveUp(*f); });
    s.startOver = makeButton(s, deck, layer, 17, 16, [f] { f->scene->setEvent(EVENT_START_OVER); });
    s.proceed = makeButton(s, deck, layer, 19, 18, [f] { spendContinue(*f); });

    s.scene->onBackButtonClick = [f](NavState&) { giveUp(*f); };
    s.scene->run = [screen](NavState& nav, const ScriptArgs& args) -> std::any {
        FailScreen& s = *screen;
        // A missing argument counts as no continues, and a number outside the range is pulled in,
        // so 5 becomes 3.
        s.continues = std::clamp(intArg(args, 0).value_or(0), 0, 3);
        metricMgr.fail(globals ? globals->curEpisodeIndex : 0);
        touchMgr.setEnabled(true);
        touchMgr.setMultiEnabled(false);
        testMgr.setScreenState(TestMgr::SCREEN_MENU_FAIL);
        testMgr.setContinue(s.proceed);
        s.clouds->play();
        s.taunt->play();
        layOut(s);
        std::optional<int> event = nav.waitEvent();
        // Undoes the release's or the back key's switching off, without which the next screen
        // would get no touches.
        touchMgr.setEnabled(true);
        touchMgr.setMultiEnabled(true);
        s.clouds->stop();
        // The std::any holds a std::optional<int>, so the caller must cast to that type and not to
        // int.
        return event;
    };
}

} // namespace menuFailScreen

} // namespace nimbo
