// The game binary with one test screen added, for whole-game runs of the
// analytics client: until the episode flow exists nothing in the game asks
// the recorder to send its queue, so this screen does what the flow does
// behind each loading screen. Everything else is the game's own start-up,
// platform start files, main script and recorder.
//
// Screen "tests/analyticsDriver", arguments (GOTO_SCENE_RUN_ARGS):
//   [sendEvery, queueEvery, sleepMs]
//   sendEvery  frames between calls of metricMgr.send (0: never)
//   queueEvery frames between queued events "skip" with a label unique to the
//              run (0: none); each one stored prints "driver queued LABEL"
//   sleepMs    milliseconds of real time each frame takes at least
#include "common/libs/apsalar.h"
#include "common/libs/log.h"
#include "common/libs/safe.h"
#include "common/objects/navState.h"
#include "common/objects/sandbox.h"
#include "common/platform/runHost.h"
#include "engine/device.h"
#include "objects/metricMgr.h"

#include <chrono>
#include <thread>

namespace nimbo {

namespace {

int argument(const ScriptArgs& args, std::size_t i) {
    if (i >= args.size()) return 0;
    const double* value = std::any_cast<double>(&args[i]);
    return value ? int(*value) : 0;
}

} // namespace

NIMBO_SCRIPT("tests/analyticsDriver") {
    auto scene = sandbox.get<std::shared_ptr<NavState>>("scene");
    scene->run = [](NavState&, const ScriptArgs& args) -> std::any {
        const int sendEvery = argument(args, 0), queueEvery = argument(args, 1);
        const int sleepMs = argument(args, 2);
        const std::string run = engine::newGuid();
        for (long frame = 1;; ++frame) {
            if (queueEvery > 0 && frame % queueEvery == 0) {
                std::string label = run + "-" + std::to_string(frame);
                if (apsalar::event("skip", {{"label", label}})) print("driver queued " + label);
            }
            if (sendEvery > 0 && frame % sendEvery == 0) metricMgr.send();
            if (sleepMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
            safe::yield();
        }
    };
}

} // namespace nimbo

int main(int argc, char** argv) {
    return nimbo::runHost(argc, argv);
}
