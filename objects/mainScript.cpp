// The main script: runs after start-up. It makes the shared run-time values,
// then (once every game module is loaded) the three long-lived contexts, since
// a context offers only the factories registered before it was made, and
// hands the main function to the navigation manager.
#include "common/libs/config.h"
#include "common/libs/log.h"
#include "common/libs/safe.h"
#include "common/objects/navMgr.h"
#include "common/platform/environment.h"
#include "objects/androidDialogMgr.h"
#include "objects/globals.h"
#include "objects/metricMgr.h"
#include "objects/musicMgr.h"
#include "objects/stateMgr.h"

namespace nimbo {

namespace {

std::string eventText(const std::any& event) {
    if (const auto* o = std::any_cast<std::optional<int>>(&event)) return *o ? toText(**o) : "nil";
    if (const int* i = std::any_cast<int>(&event)) return toText(*i);
    if (const double* d = std::any_cast<double>(&event)) return toText(*d);
    return "nil";
}

// The single-scene entry: loads GOTO_SCENE_FILE into the global context, shows
// it with GOTO_SCENE_RUN_ARGS, and does so again, a fresh instance each time.
void sceneLoop() {
    for (;;) {
        std::string file = configString("GOTO_SCENE_FILE");
        auto scene = navMgr.load(globalContext, "scene", file);
        ScriptArgs args;
        // As a script's own values: texts as strings, numbers as doubles, flags as bools.
        for (const Json& value : safe::unpack(config()["GOTO_SCENE_RUN_ARGS"])) {
            if (value.is_string())
                args.push_back(value.get<std::string>());
            else if (value.is_number())
                args.push_back(value.get<double>());
            else if (value.is_boolean())
                args.push_back(value.get<bool>());
            else
                args.push_back(value);
        }
        std::any event = navMgr.goTo(scene, args);
        print("test scene raised event " + eventText(event) + ". reloading.");
    }
}

} // namespace

NIMBO_MODULE("main") {
    makeGlobals();
    for (const char* module : {"objects.episodeMgr", "objects.stateMgr", "objects.timer",
                               "objects.movieBars", "objects.musicMgr", "objects.metricMgr"})
        safe::require(module);
    // The widgets and the test hooks.
    for (const char* module : {"objects.androidDialog", "objects.androidDialogMgr",
                               "objects.balloon", "objects.clouds", "objects.dream", "objects.fail",
                               "objects.nimboButton", "objects.navDots", "objects.spoolingTextbox",
                               "objects.skip", "objects.sky", "objects.poof", "objects.testMgr"})
        safe::require(module);
    makeLongLivedContexts();
    // The game data managers, in the order the game entry runs them.
    metricMgr.init();
    stateMgr.init(*globalContext);
    musicMgr.init(*globalContext);
    if (ANDROID) androidDialogMgr.init(*globalContext);
    // The menus come with the game shell; until then only the single-scene entry runs.
    if (configFlag("GOTO_SCENE")) navMgr.start(sceneLoop);
}

} // namespace nimbo
