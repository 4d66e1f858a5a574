// The main script: the last step of start-up. It makes the shared run-time
// values, loads every game module, makes the three long-lived contexts (a
// context offers only the factories registered before it was made), starts
// the managers in order, sets up a test mode when the configuration asks for
// one, and hands one of the three main functions to the navigation manager.
#include "common/libs/config.h"
#include "common/libs/log.h"
#include "common/libs/safe.h"
#include "common/objects/navMgr.h"
#include "common/platform/environment.h"
#include "navs/screenEvent.h"
#include "objects/androidDialogMgr.h"
#include "objects/globals.h"
#include "objects/metricMgr.h"
#include "objects/musicMgr.h"
#include "objects/stateMgr.h"
#include "objects/testHud.h"
#include "objects/testMgr.h"
#include "objects/udidMgr.h"

#include <nlohmann/json.hpp>

namespace nimbo {

namespace {

// The game modules, in load order: the episode list comes before the
// progress store, which counts it when it is loaded.
const char* const GAME_MODULES[] = {
    "objects.androidDialog",  "objects.androidDialogMgr",
    "objects.appStoreButton", "objects.balloon",
    "objects.clouds",         "objects.dream",
    "objects.episodeMgr",     "objects.facebookButton",
    "objects.fail",           "objects.fps",
    "objects.heatmap",        "objects.menuDeck",
    "objects.metricMgr",      "objects.nimboButton",
    "objects.movieBars",      "objects.musicMgr",
    "objects.navDots",        "objects.spoolingTextbox",
    "objects.skip",           "objects.sky",
    "objects.soundButton",    "objects.sounds",
    "objects.stateMgr",       "objects.playButton",
    "objects.poof",           "objects.testAi",
    "objects.testHud",        "objects.testMgr",
    "objects.timer",          "objects.udidMgr",
};

std::string eventText(const std::any& event) {
    std::optional<int> value = eventOf(event);
    return value ? toText(*value) : "nil";
}

// The entries of a list of the configuration as a script's own values: texts
// as strings, numbers as doubles, flags as bools.
ScriptArgs listArgs(const char* key) {
    ScriptArgs args;
    for (const Json& value : safe::unpack(config()[key])) {
        if (value.is_string())
            args.push_back(value.get<std::string>());
        else if (value.is_number())
            args.push_back(value.get<double>());
        else if (value.is_boolean())
            args.push_back(value.get<bool>());
        else
            args.push_back(value);
    }
    return args;
}

// The menu entry: the menu loop (or GOTO_NAV_FILE with GOTO_NAV_ARGS).
void nav() {
    if (configFlag("GOTO_NAV")) {
        auto screen = navMgr.load(menuContext, "nav", configString("GOTO_NAV_FILE"));
        screen->goTo(listArgs("GOTO_NAV_ARGS"));
        return;
    }
    navMgr.load(menuContext, "nav", "navs/navMenus")->goTo();
}

// The single-scene entry: loads GOTO_SCENE_FILE into the global context, shows
// it with GOTO_SCENE_RUN_ARGS, and does so again, a fresh instance each time.
void scene() {
    for (;;) {
        auto screen = navMgr.load(globalContext, "scene", configString("GOTO_SCENE_FILE"));
        std::any event = screen->goTo(listArgs("GOTO_SCENE_RUN_ARGS"));
        print("test scene raised event " + eventText(event) + ". reloading.");
    }
}

// The image-viewer entry: the developer viewer over the image list of
// VIEW_IMAGE_LIST_FILE; it never returns.
void images() {
    Json list = safe::dofile(configString("VIEW_IMAGE_LIST_FILE"));
    auto screen = navMgr.load(globalContext, "scene", "scenes/test/images", {list});
    screen->goTo();
}

void setUpTestHud() {
    testHud = newTestHud(globalContext);
    testHud->setFilterConsole(configFlag("TEST_FILTER_CONSOLE"));
}

} // namespace

NIMBO_MODULE("main") {
    makeGlobals();
    for (const char* module : GAME_MODULES)
        safe::require(module);
    makeLongLivedContexts();

    metricMgr.init();
    stateMgr.init(*globalContext);
    udidMgr.init(globalContext);
    musicMgr.init(*globalContext);
    if (ANDROID) androidDialogMgr.init(*globalContext);

    if (configFlag("TEST_LOAD_RANDOM_WALK")) {
        setUpTestHud();
        testHud->setModeLoadRandomWalk();
        navMgr.pushForegroundObject(testHud);
    } else if (configFlag("TEST_AI")) {
        setUpTestHud();
        testHud->setModeAi();
        navMgr.pushForegroundObject(testHud);
        testMgr.startAi(*globalContext);
    }

    if (configFlag("GOTO_SCENE"))
        navMgr.start(scene);
    else if (configFlag("VIEW_IMAGE_LIST"))
        navMgr.start(images);
    else
        navMgr.start(nav);
}

} // namespace nimbo
