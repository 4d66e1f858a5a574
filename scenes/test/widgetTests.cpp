// Developer screens that show the game's widgets in their states, opened with
// GOTO_SCENE:
//   scenes/test/buttonsTest   the six push-button styles, released (top row)
//                             and held down (bottom row); touch them to click
//   scenes/test/balloonsTest  six balloons on the sky; a touch pops one. With
//                             the argument true every balloon pops after a second.
//   scenes/test/dialogTest    the Android dialog over a screen of buttons; each
//                             answer is printed ("dialog test: yes") and asked again
//   scenes/test/widgetsTest   clouds, the fail stamp, a dream, both poofs (again
//                             every second), the skip control, a spooling text and
//                             navigation dots
#include "common/libs/log.h"
#include "common/libs/util.h"
#include "common/objects/font.h"
#include "common/objects/group.h"
#include "common/objects/navState.h"
#include "common/objects/sandbox.h"
#include "common/objects/textbox.h"
#include "common/objects/touchMgr.h"
#include "objects/androidDialogMgr.h"
#include "objects/balloon.h"
#include "objects/clouds.h"
#include "objects/dream.h"
#include "objects/fail.h"
#include "objects/navDots.h"
#include "objects/nimboButton.h"
#include "objects/poof.h"
#include "objects/skip.h"
#include "objects/sky.h"
#include "objects/spoolingTextbox.h"
#include "scenes/menus/screenArgs.h"

namespace nimbo {

namespace widgetTestsScreen {

struct Screen {
    std::shared_ptr<Context> context;
    std::shared_ptr<NavState> scene;
    std::shared_ptr<Layer> layer;
};

// Gives each screen a pushed layer that already holds the sky, so a caller only has to add its
// widgets to s.layer. The layer is made first because both pushLayer and the sky need it.
Screen screenOf(Sandbox& sandbox) {
    Screen s{sandbox.getContext(), sandbox.get<std::shared_ptr<NavState>>("scene"), nullptr};
    s.layer = newLayer(s.context);
    s.scene->pushLayer(s.layer);
    newBlueSky(s.context)->setLayer(s.layer);
    return s;
}

void label(const Screen& s, const std::string& text, double x, double y) {
    auto box = newTextbox(s.context);
    box->setFont(loadFont(*s.context, "resources/TOONISH.ttf", 12));
    box->setAlignment(engine::Align::Center);
    box->setSize(300, 40);
    box->setLoc(x, y);
    box->setColor(0.15, 0.15, 0.2, 1);
    box->setString(text);
    box->setLayer(s.layer);
}

// A run that switches touches on and waits for ever (the screens never end).
std::any waitForever(NavState&, const ScriptArgs&) {
    touchMgr.setEnabled(true);
    for (;;)
        util::waitSeconds(3600);
}

// The order counts: buttonsTest walks all six entries by index and dialogTest takes the first
// three. Both loops have their limits written out, so a shorter table would be read past its end.
const std::pair<int, const char*> kButtonStyles[] = {
    {NimboButton::STYLE_RED, "red"},       {NimboButton::STYLE_GREEN, "green"},
    {NimboButton::STYLE_BLUE, "blue"},     {NimboButton::STYLE_YELLOW, "yellow"},
    {NimboButton::STYLE_ORANGE, "orange"}, {NimboButton::STYLE_WHITE, "white"},
};

NIMBO_SCRIPT("scenes/test/buttonsTest") {
    Screen s = screenOf(sandbox);
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 6; ++i) {
            auto button = newNimboButton(s.context);
            button->setStyle(kButtonStyles[i].first);
            button->setLayer(s.layer);
            button->setScl(0.6, 0.6);
            // Columns run from -375 to 375 in steps of 150, centred on 0: i = 2 gives -75 and i =
            // 3 gives 75. With the caption 70 below its button, the captions of the two rows sit
            // at y 50 and -190.
            const double x = -375 + 150 * i, y = row == 0 ? 120 : -120;
            button->setLoc(x, y);
            if (row == 1) button->setHold();
            label(s, std::string(kButtonStyles[i].second) + (row == 0 ? " up" : " down"), x,
                  y - 70);
            // The handler runs long after this loop, so it owns a copy of the name. Both rows
            // print the same word for a style, without saying which row was touched.
            const std::string name = kButtonStyles[i].second;
            button->onTouchUp = [name](double, double, int) { print("buttons test: " + name); };
        }
    }
    s.scene->run = waitForever;
}

NIMBO_SCRIPT("scenes/test/balloonsTest") {
    Screen s = screenOf(sandbox);
    std::vector<std::shared_ptr<Balloon>> balloons;
    for (int i = 0; i < 6; ++i) {
        auto balloon = newBalloon(s.context);
        // Counts on the balloon styles being consecutive numbers from STYLE_RED on; the last
        // balloon gets STYLE_RED + 5.
        balloon->setStyle(Balloon::STYLE_RED + i);
        balloon->setLayer(s.layer);
        balloon->setLoc(-375 + 150 * i, 40);
        // The handler is stored in the balloon itself, so capturing the shared pointer would make
        // the balloon own itself and never be freed. The plain pointer lasts as long as the
        // handler does.
        Balloon* b = balloon.get();
        balloon->onTouchDown = [b](double, double, int) { b->pop(); };
        balloons.push_back(balloon);
    }
    // The closure takes its own copy of the vector, so the balloons stay reachable after the
    // script body has returned.
    s.scene->run = [balloons](NavState& nav, const ScriptArgs& args) -> std::any {
        // Leaves before touches are enabled here because waitForever enables them itself and never
        // comes back.
        if (!flagArg(args, 0)) return waitForever(nav, args);
        touchMgr.setEnabled(true);
        util::waitSeconds(1);
        for (const auto& balloon : balloons)
            balloon->pop();
        for (;;)
            util::waitSeconds(3600);
    };
}

NIMBO_SCRIPT("scenes/test/dialogTest") {
    Screen s = screenOf(sandbox);
    for (int i = 0; i < 3; ++i) {
        auto button = newNimboButton(s.context);
        button->setStyle(kButtonStyles[i].first);
        button->setLayer(s.layer);
        button->setLoc(-250 + 250 * i, -200);
        const std::string name = kButtonStyles[i].second;
        button->onTouchUp = [name](double, double, int) { print("dialog test: " + name); };
    }
    // The manager outlives this script, so a dialog may exist from an earlier opening; init is
    // then left out.
    if (!androidDialogMgr.getDialog()) androidDialogMgr.init(*s.context);
    s.scene->run = [](NavState&, const ScriptArgs&) -> std::any {
        touchMgr.setEnabled(true);
        for (;;) {
            // A fresh flag for each question. The callback holds it by reference, which works
            // because this round does not end until the callback has set it.
            bool answered = false;
            androidDialogMgr.show("Exit Section?", [&answered](bool yes) {
                print(std::string("dialog test: ") + (yes ? "yes" : "no"));
                answered = true;
            });
            // Each wait gives the rest of the program a turn; spinning here without it would hold
            // up the very touch that sets the flag.
            while (!answered)
                util::wait();
            util::waitSeconds(1);
        }
    };
}

NIMBO_SCRIPT("scenes/test/widgetsTest") {
    Screen s = screenOf(sandbox);
    auto clouds = newClouds(s.context);
    clouds->setLayer(s.layer);
    clouds->play();
    // The stamp slams in as in a question, inside a group that shrinks the whole of it.
    auto corner = newGroup(s.context);
    corner->setLoc(-280, 160);
    corner->setScl(0.35, 0.35);
    auto stamp = newFail(s.context);
    stamp->setParent(corner);
    stamp->setLayer(s.layer);
    auto dream = newDream(s.context);
    dream->setLayer(s.layer);
    dream->setScl(0.4, 0.4);
    dream->setLoc(250, 150);
    auto white = newWhitePoof(s.context), black = newBlackPoof(s.context);
    white->setLayer(s.layer);
    black->setLayer(s.layer);
    white->setLoc(-250, -60);
    black->setLoc(0, -60);
    auto skip = newSkip(s.context);
    skip->setLayer(s.layer);
    skip->setLoc(420, -275);
    auto spool = newSpoolingTextbox(s.context);
    spool->setFont(loadFont(*s.context, "resources/TOONISH.ttf", 16));
    spool->setSize(400, 60);
    spool->setLoc(230, -60);
    spool->setColor(0.1, 0.1, 0.3, 1);
    spool->setSpoolText("Typed letter by letter...");
    spool->setSpoolRate(0.08);
    spool->setLayer(s.layer);
    auto dots = newNavDots(s.context);
    dots->setLayer(s.layer);
    dots->setLoc(0, -250);
    dots->setCount(5);
    dots->setCursor(2);
    s.scene->run = [white, black, spool](NavState&, const ScriptArgs&) -> std::any {
        touchMgr.setEnabled(true);
        // The text was set while building, so there is a string to measure. Its length, 25 here,
        // is the far end for both spools below.
        const int length = int(spool->getSpoolText()->size());
        for (;;) {
            // Neither poof is waited for; they play while the text spools. A round lasts for the
            // spool out, one second and the spool back, and then both start again.
            white->start();
            black->start();
            util::wait(spool->spool(0, length));
            util::waitSeconds(1);
            util::wait(spool->spool(length, 0));
        }
    };
}

} // namespace widgetTestsScreen

} // namespace nimbo
