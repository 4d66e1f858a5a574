// The menu loop: shows the main menu, then runs the chosen episode through
// the episode navigation or shows the options screen, and comes back to the
// main menu, forever. Its first cycle starts the music and, in the test
// modes, turns on infinite continues; the random walk makes its own choices.
//
// Each main-menu and options instance is freed as soon as its run has
// returned (the scene context holds nothing else between menu screens), so
// switching between the menus keeps memory flat.
#include "common/libs/config.h"
#include "common/libs/log.h"
#include "common/libs/util.h"
#include "common/objects/contextMgr.h"
#include "common/objects/navMgr.h"
#include "common/objects/sandbox.h"
#include "navs/screenEvent.h"
#include "objects/globals.h"
#include "objects/musicMgr.h"
#include "scenes/menus/menuMain.h"

#include <nlohmann/json.hpp>

namespace nimbo {

namespace {

struct MenuLoop {
    std::optional<int> lastEvent;
    std::optional<int> episodeIndex; // the page to open the main menu on
    bool firstCycle = true;
    std::optional<int> walkEpisode; // the random walk's last episode
};

// Frees the menu screen that just returned by emptying the scene context,
// which holds nothing else between menu screens: its objects, then its
// resources (a cached texture is itself an object), then a full collection.
void freeMenuScreen() {
    sceneContext->destroyObjects();
    sceneContext->destroyResources();
    contextMgr.collect();
}

void runEpisode(MenuLoop& loop, int episode) {
    auto nav = navMgr.load(menuContext, "nav", "navs/navEpisode");
    loop.lastEvent = eventOf(nav->goTo({episode}));
    loop.episodeIndex = episode;
}

void cycle(MenuLoop& loop) {
    ScriptArgs pageArg;
    if (loop.episodeIndex) pageArg.push_back(*loop.episodeIndex);
    auto menu = navMgr.load(sceneContext, "scene", "scenes/menus/menuMain", pageArg);

    if (loop.firstCycle) {
        loop.firstCycle = false;
        musicMgr.play();
        if (configFlag("TEST_LOAD_RANDOM_WALK") || configFlag("TEST_AI")) {
            log::test("turned on infinite continues");
            configSet("CHEAT_INFINITE_CONTINUES", true);
        }
    }

    std::optional<int> event;
    int episode = 0;
    if (configFlag("TEST_LOAD_RANDOM_WALK")) {
        if (util::randomFloat(0, 1) > 0.5) {
            episode = util::randomInt(1, 2);
            event = menuMain::EVENT_GOTO_EPISODE;
            navMgr.gotoWithEvent(menu, event, {episode});
            loop.walkEpisode = episode;
        } else if (loop.walkEpisode) {
            episode = *loop.walkEpisode;
            event = menuMain::EVENT_GOTO_EPISODE;
        }
    } else if (configFlag("DIRECT_TO_QUESTION")) {
        event = menuMain::EVENT_GOTO_EPISODE;
        const Json& target = config()["DIRECT_TO_QUESTION_TARGET"];
        episode = target.is_object() && target.contains("ep") && target["ep"].is_number()
                      ? target["ep"].get<int>()
                      : 1;
    } else {
        std::any result = navMgr.goTo(menu, pageArg);
        if (const auto* shown = std::any_cast<menuMain::Result>(&result)) {
            event = shown->event;
            episode = shown->page;
        }
    }
    freeMenuScreen();

    if (event == menuMain::EVENT_GOTO_EPISODE) {
        runEpisode(loop, episode);
    } else if (event == menuMain::EVENT_GOTO_OPTIONS) {
        auto options = navMgr.load(sceneContext, "scene", "scenes/menus/menuOptions");
        options->goTo();
        freeMenuScreen();
        loop.episodeIndex = 0;
    }
}

} // namespace

NIMBO_SCRIPT("navs/navMenus") {
    auto nav = sandbox.get<std::shared_ptr<NavState>>("nav");
    nav->run = [](NavState& self, const ScriptArgs&) -> std::any {
        // The episode flow empties the menu context, this screen included,
        // while this run is still going: hold the screen until it returns.
        auto keep = self.shared_from_this();
        MenuLoop loop;
        for (;;)
            cycle(loop);
    };
}

} // namespace nimbo
