// Developer screens that show the loading, fail and checkpoint screens in
// their states, opened with GOTO_SCENE (their arguments come from
// GOTO_SCENE_RUN_ARGS):
//   scenes/test/failTest        [continues, scene]: the fail screen (default 3 and 2)
//   scenes/test/checkpointTest  [scene, time, record]: the checkpoint of episode 1
//                               (default scene 3, no time, no record)
//   scenes/test/loadingTest     the loading screen, shown until the run ends
// Each prints the event its screen returned ("fail test: event 3").
#include "common/libs/log.h"
#include "common/libs/util.h"
#include "common/objects/navMgr.h"
#include "common/objects/sandbox.h"
#include "objects/globals.h"
#include "objects/timer.h"
#include "scenes/menus/screenArgs.h"

namespace nimbo {

namespace screenTestsScreen {

// A running episode timer over the screen, as the episode flow shows one.
void affirmTimer(Context& context) {
    if (!globals || globals->timer) return;
    globals->timer = newTimer(context);
    navMgr.pushForegroundObject(globals->timer);
    globals->timer->resume();
}

std::any show(const std::string& name, const std::shared_ptr<NavState>& screen,
              ScriptArgs args = {}) {
    std::any result = screen->goTo(std::move(args));
    std::optional<int> event;
    if (const auto* e = std::any_cast<std::optional<int>>(&result)) event = *e;
    print(name + ": event " + (event ? toText(*event) : std::string("nil")));
    return result;
}

NIMBO_SCRIPT("scenes/test/failTest") {
    auto context = sandbox.getContext();
    auto scene = sandbox.get<std::shared_ptr<NavState>>("scene");
    scene->run = [context](NavState&, const ScriptArgs& args) -> std::any {
        if (globals) {
            globals->curEpisodeIndex = 1;
            globals->curSceneIndex = intArg(args, 1).value_or(2);
        }
        affirmTimer(*context);
        auto fail = navMgr.load(context, "scene", "scenes/menus/menuFail");
        return show("fail test", fail, {intArg(args, 0).value_or(3)});
    };
}

NIMBO_SCRIPT("scenes/test/checkpointTest") {
    auto context = sandbox.getContext();
    auto scene = sandbox.get<std::shared_ptr<NavState>>("scene");
    scene->run = [context](NavState&, const ScriptArgs& args) -> std::any {
        const int sceneIndex = intArg(args, 0).value_or(3);
        if (globals) {
            globals->curEpisodeIndex = 1;
            globals->curSceneIndex = sceneIndex;
        }
        affirmTimer(*context);
        std::any time;
        if (auto seconds = numberArg(args, 1)) time = *seconds;
        auto checkpoint = navMgr.load(context, "scene", "scenes/menus/menuCheckpoint",
                                      {time, flagArg(args, 2), 1, sceneIndex});
        return show("checkpoint test", checkpoint);
    };
}

NIMBO_SCRIPT("scenes/test/loadingTest") {
    auto context = sandbox.getContext();
    auto scene = sandbox.get<std::shared_ptr<NavState>>("scene");
    scene->run = [context](NavState&, const ScriptArgs&) -> std::any {
        navMgr.load(context, "scene", "scenes/menus/menuLoading")->goTo();
        for (;;)
            util::waitSeconds(3600);
    };
}

} // namespace screenTestsScreen

} // namespace nimbo
