// The episode navigation: plays one episode run, scene by scene and question
// by question, with three continues, start over, give up, the Android exit
// and a checkpoint after every scene, and keeps the bookkeeping of passes,
// best times and metrics. The run executes on a Thread of the menu context;
// the navigation's run waits for it, then empties the menu context.
#include "navs/navEpisode.h"

#include "common/libs/config.h"
#include "common/libs/flash.h"
#include "common/libs/log.h"
#include "common/libs/safe.h"
#include "common/libs/util.h"
#include "common/objects/androidMgr.h"
#include "common/objects/contextMgr.h"
#include "common/objects/navMgr.h"
#include "common/objects/sandbox.h"
#include "common/objects/thread.h"
#include "common/platform/environment.h"
#include "engine/texture.h"
#include "navs/screenEvent.h"
#include "objects/androidDialogMgr.h"
#include "objects/episodeMgr.h"
#include "objects/globals.h"
#include "objects/metricMgr.h"
#include "objects/movieBars.h"
#include "objects/stateMgr.h"
#include "objects/testMgr.h"
#include "objects/timer.h"

#include <map>
#include <nlohmann/json.hpp>

namespace nimbo {

// Gives a question's scene the two results that loadQuestion demands and that showQuestion and
// questionLoop compare against.
void setQuestionEvents(NavState& scene) {
    scene.setField("EVENT_PASS", EVENT_PASS);
    scene.setField("EVENT_FAIL", EVENT_FAIL);
}

namespace {

using navEpisode::EVENT_GOTO_MAIN_MENU;

// The fail screen's results.
constexpr int FAIL_GOTO_MAIN_MENU = 1;
constexpr int FAIL_START_OVER = 2;
constexpr int FAIL_CONTINUE = 3;
// The checkpoint screen's results.
constexpr int CHECKPOINT_CONTINUE = 1;
constexpr int CHECKPOINT_GOTO_MAIN_MENU = 2;

// DIRECT_TO_QUESTION_TARGET: the scene to start at, the slot to start every
// scene at, and whether a pass moves on.
struct Target {
    // Scene and slot count from 1, like the indexes in globals.
    int sc = 1;
    int q = 1;
    bool goOn = false;
};

// A key that is missing or of the wrong type leaves its default: with "q" 3 and "sc" given as
// text, the target is scene 1, slot 3, without moving on.
Target directTarget() {
    Target target;
    const Json& table = config()["DIRECT_TO_QUESTION_TARGET"];
    if (!table.is_object()) return target;
    if (table.contains("sc") && table["sc"].is_number()) target.sc = table["sc"].get<int>();
    if (table.contains("q") && table["q"].is_number()) target.q = table["q"].get<int>();
    if (table.contains("continue") && table["continue"].is_boolean())
        target.goOn = table["continue"].get<bool>();
    return target;
}

// Automatic play: question results and the answers of the fail and checkpoint screens are set in
// advance instead of awaited from the player.
bool randomWalk() {
    return configFlag("TEST_LOAD_RANDOM_WALK");
}

// Read from the configuration at each call, so the switch-off in scenePass takes effect at once.
bool directToQuestion() {
    return configFlag("DIRECT_TO_QUESTION");
}

// Empties the scene context: its objects, then its resources, then a full collection.
void cleanUp() {
    sceneContext->destroyObjects();
    sceneContext->destroyResources();
    contextMgr.collect();
}

// How the question loop ended.
enum class SceneEnd { Passed, StartOver, RunOver };

// One play of an episode. main walks the scenes; for each, loadSceneInAdvance fills mInstances,
// questionLoop plays the slots and scenePass records the result. The current scene and question
// indexes and the timer live in globals, so these methods steer one another by changing them.
class EpisodeRun {
  public:
    explicit EpisodeRun(const std::shared_ptr<NavState>& nav) : mNav(nav) {}

    void main(int episode);

  private:
    std::shared_ptr<NavState> loadQuestion(const QuestionSlot& slot);
    void loadSceneInAdvance(const SceneData& scene);
    SceneEnd questionLoop(const SceneData& scene);
    std::optional<int> showQuestion(const std::shared_ptr<NavState>& question,
                                    const QuestionSlot& slot);
    std::optional<int> afterFail();
    bool scenePass();
    void endRun();

    int E() const { return globals->curEpisodeIndex; }
    int S() const { return globals->curSceneIndex; }

    // Weak, so the run does not keep the navigation alive; endRun sets the event only if it still
    // exists.
    std::weak_ptr<NavState> mNav;
    std::shared_ptr<NavState> mLoading, mFail;
    EpisodeData mData;
    int mSceneCount = 0;
    int mContinues = 3;
    // Timer readings taken when the first question of the episode or of the scene starts; empty
    // before that.
    std::optional<double> mEpisodeStartTime, mSceneStartTime;
    std::map<int, std::shared_ptr<NavState>> mInstances;
    bool mStartOver = false; // the scene loop is re-entered after a start over
    bool mStartOverInScene1 = false;
};

// Checks both events at load, so a faulty script fails here by name and showQuestion can
// dereference the fields.
std::shared_ptr<NavState> EpisodeRun::loadQuestion(const QuestionSlot& slot) {
    const std::string& file = slot.file;
    auto question = navMgr.load(sceneContext, "scene", file);
    if (!question->getField("EVENT_PASS") || !question->getField("EVENT_FAIL"))
        throw Error("question script \"" + file +
                    "\" sets no EVENT_PASS or EVENT_FAIL on its scene");
    return question;
}

void EpisodeRun::loadSceneInAdvance(const SceneData& scene) {
    // The loading screen belongs to the menu context, so it survives the emptying of the scene
    // context and covers the load.
    mLoading->goTo();
    cleanUp();
    globals->forceIntoVRAM = true;
    const auto& slots = scene.questions;
    // The images the questions load are decoded, several at once, while the
    // questions load in turn; what none of them took is freed after.
    struct DropDecodes {
        // In a destructor, so that unused decodes are dropped also when a question fails to load.
        ~DropDecodes() { engine::Texture::dropDecodesAhead(); }
    } dropDecodes;
    // All slots are announced before the first load, so images of later questions can decode while
    // earlier ones load.
    for (const QuestionSlot& slot : slots)
        flash::decodeFilesAhead(*sceneContext, scriptFiles(slot.file));
    for (std::size_t i = 0; i < slots.size(); ++i)
        mInstances[int(i) + 1] = loadQuestion(slots[i]);
    globals->forceIntoVRAM = false;
    navMgr.purgeVRAMProps();
    metricMgr.send();
}

// Shows the question with the timer callback and returns its result.
std::optional<int> EpisodeRun::showQuestion(const std::shared_ptr<NavState>& question,
                                            const QuestionSlot& slot) {
    // Scene and episode times are read from this same timer, so a slot's flag also bears on the
    // recorded times.
    bool runsTimer = slot.timer;
    auto refreshTimer = [runsTimer] {
        if (runsTimer)
            globals->timer->resume();
        else
            globals->timer->pause();
    };
    int pass = *question->getField("EVENT_PASS");
    int fail = *question->getField("EVENT_FAIL");
    if (randomWalk()) {
        // A draw of 0.5 passes, one of 0.05 fails. The drawn value is returned whatever the screen
        // itself reports.
        int result = util::randomFloat(0, 1) > 0.1 ? pass : fail;
        question->gotoWithCallbackAndEvent(refreshTimer, result);
        return result;
    }
    std::optional<int> result = eventOf(question->gotoWithCallback(refreshTimer));
    if (configFlag("CHEAT_AUTO_PASS")) {
        if (RELEASE) {
            log::res("WARNING: config.CHEAT_AUTO_PASS was true in your RELEASE build. You should "
                     "correct this. Turning off this cheat.");
            // Switched off in the configuration, so the warning does not repeat at the next
            // question; the real result stands.
            configSet("CHEAT_AUTO_PASS", false);
        } else {
            log::cheat("auto passing question");
            // Replaces whatever the question returned, an abort or an empty result included.
            result = pass;
        }
    }
    return result;
}

// Shows the fail screen (in the random walk with a drawn answer) and returns its result.
std::optional<int> EpisodeRun::afterFail() {
    if (randomWalk()) {
        // A draw above 0.1 starts over in scene 1 and continues in later scenes; the rest go to
        // the main menu.
        int answer = util::randomFloat(0, 1) > 0.1 ? (S() == 1 ? FAIL_START_OVER : FAIL_CONTINUE)
                                                   : FAIL_GOTO_MAIN_MENU;
        return eventOf(mFail->gotoWithEvent(answer, {mContinues}));
    }
    return eventOf(mFail->goTo({mContinues}));
}

// Ends the run: the loading screen, an empty scene context, the navigation's event.
void EpisodeRun::endRun() {
    mLoading->goTo();
    cleanUp();
    // Wakes the navigation's run, which then stops this thread and empties the menu context. This
    // has to come last, and callers return right after.
    if (auto nav = mNav.lock()) nav->setEvent(EVENT_GOTO_MAIN_MENU);
}

// Plays slots until curQuestionIndex passes the last one. A pass adds 1, a continue goes back to
// 1, and a result that matches no case leaves the index, so the slot is shown again. With five
// slots, failing the third and continuing replays all from the first.
SceneEnd EpisodeRun::questionLoop(const SceneData& scene) {
    const auto& slots = scene.questions;
    const int slotCount = int(slots.size());
    while (globals->curQuestionIndex <= slotCount) {
        const int q = globals->curQuestionIndex;
        const QuestionSlot& slot = slots[q - 1];
        double now = globals->timer->getTime();
        globals->curQuestionStartTime = now;
        // Set only when empty, so after a continue the time spent on failed tries still counts
        // toward the scene.
        if (!mSceneStartTime) mSceneStartTime = now;
        if (!mEpisodeStartTime) mEpisodeStartTime = now;

        std::shared_ptr<NavState> question;
        // A preloaded question serves one showing and is taken out of the map; a repeat of the
        // slot loads a fresh one.
        if (auto found = mInstances.find(q); found != mInstances.end()) {
            question = found->second;
            mInstances.erase(found);
        } else {
            question = loadQuestion(slot);
        }
        stateMgr.save();
        if (configFlag("TEST_AI")) {
            log::test("decided to pass episode " + toText(E()) + ", scene " + toText(S()) +
                      ", question " + toText(q));
            testMgr.setScreenState(TestMgr::SCREEN_QUESTION_PASS);
        }
        metricMgr.resetQuestionStep();

        // The Android back key offers "Exit Section?" while this question is shown.
        AndroidMgr::Listener exitListener;
        // Shared with the dialog's answer, which can arrive after the question has ended; once
        // this is false, a late yes sets no event.
        auto shown = std::make_shared<bool>(true);
        if (ANDROID && androidMgr) {
            // Weak, so that neither the listener nor an open dialog keeps the question alive.
            std::weak_ptr<NavState> weakQuestion = question;
            exitListener = androidMgr->addListener(
                AndroidMgr::EVENT_BACK_BUTTON_PRESSED, [weakQuestion, shown](bool) {
                    androidDialogMgr.show("Exit Section?", [weakQuestion, shown](bool yes) {
                        if (!yes || !*shown) return;
                        if (auto running = weakQuestion.lock()) running->setEvent(EVENT_ABORT);
                    });
                });
        }
        std::optional<int> result = showQuestion(question, slot);
        if (exitListener) {
            *shown = false;
            // Removed before the next question adds its own, or one key press would reach both
            // listeners.
            androidMgr->removeListener(exitListener);
            // The dialog must not outlive its question.
            if (const auto& dialog = androidDialogMgr.getDialog(); dialog && dialog->isShown())
                dialog->hide();
        }

        // An abort skips the fail screen and records no pass.
        if (result == EVENT_ABORT) {
            endRun();
            return SceneEnd::RunOver;
        }
        if (result == question->getField("EVENT_PASS")) {
            // In direct mode a passed slot repeats unless the target says to continue, so one
            // question can be played over and over.
            if (!directToQuestion() || directTarget().goOn) ++globals->curQuestionIndex;
        } else if (result == question->getField("EVENT_FAIL")) {
            std::optional<int> answer = afterFail();
            if (answer == FAIL_GOTO_MAIN_MENU) {
                endRun();
                return SceneEnd::RunOver;
            }
            if (answer == FAIL_CONTINUE) {
                // In direct mode a continue replays the same slot and costs nothing; otherwise the
                // scene restarts at slot 1 and one continue is spent.
                if (!directToQuestion()) {
                    globals->curQuestionIndex = 1;
                    if (!configFlag("CHEAT_INFINITE_CONTINUES")) --mContinues;
                }
            } else if (answer == FAIL_START_OVER) {
                // Sent before the reset below, so the metric carries the continues left at this
                // moment.
                metricMgr.startOver(E(), S(), mContinues);
                mStartOver = true;
                mStartOverInScene1 = S() == 1;
                mContinues = 3;
                globals->curSceneIndex = 1;
                globals->timer->reset();
                return SceneEnd::StartOver;
            }
        }
    }
    return SceneEnd::Passed;
}

// The bookkeeping of a passed scene and its checkpoint; false when the run is over.
bool EpisodeRun::scenePass() {
    const int e = E();
    const int s = S();
    const bool last = s == mSceneCount;
    // Direct mode ends with the first passed scene; from then on scenes start at slot 1 and a pass
    // moves on.
    if (directToQuestion()) configSet("DIRECT_TO_QUESTION", false);
    // The last question may have left the timer paused.
    globals->timer->resume();
    if (!stateMgr.affirmPassEpisode(e, s, mSceneCount)) metricMgr.passEpisode(e, 1);
    // Stays empty until the last scene, where it holds a double; the checkpoint screen receives it
    // as its first argument.
    std::any episodeTime;
    bool newRecord = false;
    if (!last) {
        stateMgr.unlockEpisodeScene(e, s + 1);
    } else {
        double time = globals->timer->getTime() - mEpisodeStartTime.value_or(0);
        // A stored best of 0 reads as no record, so a time of exactly 0 is replaced by
        // util::epsilon.
        if (time == 0) time = util::epsilon;
        episodeTime = time;
        double best = stateMgr.getEpisodeBestTime(e);
        // Equal times are no record: a best of 60 gives way to 58.5 but not to 60.
        if (best == 0 || best > time) {
            newRecord = true;
            stateMgr.setEpisodeBestTime(e, time);
            metricMgr.episodeBestTime(e, stateMgr.getEpisodeBestTime(e));
        }
    }
    stateMgr.passEpisodeScene(e, s);
    double sceneTime = globals->timer->getTime() - mSceneStartTime.value_or(0);
    if (sceneTime == 0) sceneTime = util::epsilon;
    metricMgr.passScene(e, s, 1, sceneTime);
    double sceneBest = stateMgr.getEpisodeSceneBestTime(e, s);
    if (sceneBest == 0 || sceneBest > sceneTime) {
        stateMgr.setEpisodeSceneBestTime(e, s, sceneTime);
        // The sum of best scene times is reported only when the passed count equals the episode's
        // total. passEpisodeScene has to run first, so that this scene is entered before the count
        // is read.
        if (stateMgr.getEpisodeTotalScenesPassed(e) == stateMgr.getEpisodeTotalScenes(e))
            metricMgr.episodeHighScore(e,
                                       stateMgr.getEpisodeCumilativeSceneBestTime(e).value_or(0));
    }
    // Written before the checkpoint shows, so that quitting on that screen does not lose the pass.
    stateMgr.save();

    auto checkpoint = navMgr.load(sceneContext, "scene", "scenes/menus/menuCheckpoint",
                                  {episodeTime, newRecord, e, s});
    std::optional<int> answer;
    if (randomWalk())
        answer = eventOf(
            checkpoint->gotoWithEvent(last ? CHECKPOINT_GOTO_MAIN_MENU : CHECKPOINT_CONTINUE));
    else
        answer = eventOf(checkpoint->goTo());
    if (answer == CHECKPOINT_CONTINUE) {
        ++globals->curSceneIndex;
        return true;
    }
    if (answer == CHECKPOINT_GOTO_MAIN_MENU) {
        endRun();
        return false;
    }
    // Any other answer leaves curSceneIndex alone, so main plays the same scene again.
    return true;
}

void EpisodeRun::main(int episode) {
    globals->curEpisodeIndex = episode;
    // The loading and fail screens, the movie bars and the timer go into the menu context, because
    // cleanUp empties the scene context and would destroy them there.
    mLoading = navMgr.load(menuContext, "scene", "scenes/menus/menuLoading");
    mFail = navMgr.load(menuContext, "scene", "scenes/menus/menuFail");
    globals->movieBars = newMovieBars(menuContext);
    navMgr.pushForegroundObject(globals->movieBars);
    globals->timer = newTimer(menuContext);
    navMgr.pushForegroundObject(globals->timer);

    mData = loadEpisode(episode);
    mSceneCount = int(mData.scenes.size());
    mContinues = 3;
    globals->curSceneIndex = directToQuestion() ? directTarget().sc : 1;
    stateMgr.startPlayingEpisode(episode);
    mStartOver = mStartOverInScene1 = false;

    while (globals->curSceneIndex <= mSceneCount) {
        if (randomWalk()) log::test("episode " + toText(E()) + ", scene " + toText(S()));
        stateMgr.startPlayingEpisodeScene(E(), S());
        metricMgr.playScene(E(), S(), !mStartOver);
        const SceneData& scene = mData.scenes[S() - 1];
        mInstances.clear();
        // Lets the first question of this scene set a new start; mEpisodeStartTime is kept, as it
        // spans the scenes.
        mSceneStartTime.reset();
        globals->curQuestionIndex = directToQuestion() ? directTarget().q : 1;
        // A start over from within scene 1 skips the loading screen and the cleanup. mInstances is
        // empty then, so questionLoop loads each question when its turn comes.
        if (!(mStartOver && mStartOverInScene1)) loadSceneInAdvance(scene);
        // Cleared only here, because playScene and the test above still need to know about the
        // start over.
        mStartOver = mStartOverInScene1 = false;

        SceneEnd end = questionLoop(scene);
        if (end == SceneEnd::RunOver) return;
        // questionLoop has already set curSceneIndex back to 1, so no scene is recorded as passed
        // and play resumes there.
        if (end == SceneEnd::StartOver) continue;
        if (!scenePass()) return;
    }
}

} // namespace

NIMBO_SCRIPT("navs/navEpisode") {
    auto nav = sandbox.get<std::shared_ptr<NavState>>("nav");
    nav->setField("EVENT_GOTO_MAIN_MENU", navEpisode::EVENT_GOTO_MAIN_MENU);
    nav->setField("EVENT_GOTO_NEXT_EPISODE", navEpisode::EVENT_GOTO_NEXT_EPISODE);
    nav->run = [](NavState& self, const ScriptArgs& args) -> std::any {
        // Emptying the menu context below destroys this screen while its run
        // is still going: hold it until the run returns.
        auto keep = std::static_pointer_cast<NavState>(self.shared_from_this());
        // The argument must hold an int, or any_cast throws; without one, episode 1 is played.
        int episode = args.empty() ? 1 : std::any_cast<int>(args[0]);
        auto run = std::make_shared<EpisodeRun>(keep);
        auto thread = newThread(menuContext);
        // The run needs its own thread, since this one waits below until the navigation's event is
        // set. The lambda's shared pointer keeps the EpisodeRun alive.
        thread->run([run, episode] { run->main(episode); });
        std::optional<int> event = keep->waitEvent();

        for (std::shared_ptr<BaseObject> widget : {std::shared_ptr<BaseObject>(globals->movieBars),
                                                   std::shared_ptr<BaseObject>(globals->timer)}) {
            if (!widget) continue;
            // Taken off the foreground before it is destroyed, so that navMgr is not left with a
            // destroyed widget.
            navMgr.removeForegroundObject(widget);
            widget->destroy();
        }
        globals->movieBars.reset();
        globals->timer.reset();
        // Stopped before the menu context is emptied, since the run uses screens that live there.
        thread->stop();
        menuContext->destroyObjects();
        menuContext->destroyResources();
        contextMgr.collect();
        // The std::any holds a std::optional<int>, not a plain int.
        return event;
    };
}

} // namespace nimbo
