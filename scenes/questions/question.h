#pragma once
// The common form of every question script. A script makes one Question at
// the top of its load phase (it pushes the question layer and sets the
// result events), builds its objects on `layer`, gives `fsm` its states
// (usually the standard fail and win states made here), assigns its touch
// hooks and finally sets the standard run. Every play loads the script anew,
// so a Question lives for exactly one play and keeps no state beyond it.
//
// Decisions: a touch hook never waits. It calls decide (or fail, win), which
// asks `fsm` for the state with the deciding touch; the state begins at the
// machine's next step, and of several requests before that step the last one
// counts. The fail and win states receive a Decision: the label to report
// under and the touch's window point, or no point for an outcome that no touch
// decided (a time-out, the level sensor), which reports with the NoCoord form.
#include "common/objects/context.h"
#include "common/objects/fsm.h"
#include "common/objects/layer.h"
#include "common/objects/navState.h"
#include "common/objects/prop.h"
#include "common/objects/sandbox.h"
#include "common/objects/sound.h"
#include "common/objects/state.h"
#include "common/objects/textbox.h"
#include "common/objects/thread.h"
#include "navs/navEpisode.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nimbo {

class Button;

// What decided a question or a step: the label it is reported under and the
// deciding touch's window point (none: reported without coordinates).
struct Decision {
    std::string label;
    std::optional<double> x, y;

    bool hasPoint() const { return x && y; }
};

class Question : public std::enable_shared_from_this<Question> {
  public:
    // The question of the script being loaded: its layer is made and pushed,
    // EVENT_PASS and EVENT_FAIL are set on its scene, and `fsm` is made.
    // `label` is the question's analytics label ("" for a card).
    static std::shared_ptr<Question> make(Sandbox& sandbox, std::string label);

    std::shared_ptr<Context> context;
    std::shared_ptr<NavState> scene;
    std::shared_ptr<Layer> layer;
    std::shared_ptr<Fsm> fsm;
    std::string label;
    // Set by the script where it has them (makeFailState and makeWinState set theirs).
    std::shared_ptr<State> initialState, failState, winState;

    // ---- building ----
    // A full-screen picture (960 x 640) behind the question's props.
    std::shared_ptr<Prop> addBackground(const std::string& file, int priority = 0);
    // A prop showing an image file at its size (or the size given).
    std::shared_ptr<Prop> addImage(const std::string& file, std::optional<double> width = {},
                                   std::optional<double> height = {});
    // The question text: "resources/TOONISH.ttf" at `point`, centre-justified,
    // in the band 960 wide and 200 high across the top, priority 100.
    std::shared_ptr<Textbox> addQuestionText(const std::string& text, double point = 20);
    // A text box in the game font on the question layer.
    std::shared_ptr<Textbox> addText(const std::string& text, double point, double x, double y,
                                     double width, double height,
                                     engine::Align align = engine::Align::Center);
    // A sound loaded from a file of the sound table.
    std::shared_ptr<Sound> addSound(const std::string& file, double volume = 1,
                                    bool looping = false);
    // A state with its script.
    std::shared_ptr<State> addState(std::function<void(const ScriptArgs&)> script);

    // ---- the standard states ----
    struct FailOptions {
        double wait = 1;                        // seconds between the stamp and the report
        std::function<void()> before = nullptr; // runs first (a sound, an animation to wait for)
        std::optional<int> stampPriority =
            std::nullopt; // the stamp's priority (default: the stamp's own)
        std::shared_ptr<Layer> stampLayer = nullptr;         // default: the question layer
        std::optional<engine::Vec2> stampLoc = std::nullopt; // where a camera has moved the view
        // Runs after the wait, before the report (waiting for animations to
        // end, putting back what the question turned).
        std::function<void()> afterWait = nullptr;
    };
    // Touches off; the fail stamp; the wait; `afterWait`; the fail report; EVENT_FAIL.
    std::shared_ptr<State> makeFailState(FailOptions options);
    std::shared_ptr<State> makeFailState() { return makeFailState(FailOptions{}); }
    // Touches off; the pause (none for 0); `before` (a closing animation to
    // wait for) when given; the pass report; EVENT_PASS.
    std::shared_ptr<State> makeWinState(double pause = 0.1, std::function<void()> before = nullptr);

    // ---- decisions (from hooks, which never wait) ----
    // Asks fsm for the state with the decision of `label` (the question's when empty).
    void decide(const std::shared_ptr<State>& state, std::optional<double> x,
                std::optional<double> y, const std::string& label = "");
    void fail(double x, double y) { decide(failState, x, y); }
    void win(double x, double y) { decide(winState, x, y); }
    void failNoCoord(const std::string& stepLabel = "") {
        decide(failState, std::nullopt, std::nullopt, stepLabel);
    }
    void winNoCoord(const std::string& stepLabel = "") {
        decide(winState, std::nullopt, std::nullopt, stepLabel);
    }
    // The report of a decision: with the point, or without one.
    static void reportPass(const Decision& decision);
    static void reportFail(const Decision& decision);
    // A step other than the last passed: its report, then the next step's count.
    static void passStep(const Decision& decision);
    // The decision a state was entered with.
    static Decision decisionOf(const ScriptArgs& args);

    // ---- the standard run ----
    struct RunOptions {
        std::function<void()> publishHooks = nullptr; // the first episode's test hooks
        bool singleFinger = false;                    // multi-touch off while the question runs
        bool switchTouches = true;                    // false: run leaves the touch switch alone
        bool startInitialState = true;                // start fsm in initialState when there is one
        std::function<void()> start = nullptr; // starts the question's own threads, sounds ...
        std::function<void()> stop = nullptr;  // stops what `start` started that is not recorded
    };
    // Publishes the hooks, switches touches on (and multi-touch off), starts
    // the question, waits for the event (the flow's abort included), stops
    // fsm and everything recorded, switches touches (and multi-touch) back on
    // and returns the event.
    void setRun(RunOptions options);
    void setRun() { setRun(RunOptions{}); }

    // ---- what run stops after the event ----
    // A thread running `body`, stopped after the event.
    std::shared_ptr<Thread> startThread(std::function<void()> body);
    // Plays the sound looped; stopped after the event.
    void startLoop(const std::shared_ptr<Sound>& sound);
    // Anything else to stop after the event.
    void stopAtEnd(std::function<void()> stop);

    // ---- common devices ----
    // Press feedback of an item that decides on release: the touch sound (when
    // given) and scale `pressed` on touch-down, scale `rest` on touch-up.
    static void pressFeedback(Prop& prop, const std::shared_ptr<Sound>& sound, double pressed = 1.1,
                              double rest = 1);
    // Answer circles: a circle per number on sprite 8 of the stickers sheet
    // with its number on it; a press plays the touch sound and grows the
    // circle, the release decides with the release point: the right answer
    // wins, every other circle fails.
    struct Circle {
        std::shared_ptr<Button> circle;
        std::shared_ptr<Textbox> number;
    };
    struct CircleSpec {
        std::string text;
        double x = 0, y = 0;
        double point = 20;
        double boxSize = 0; // the number's square text box (0: ANSWER_SIZE)
    };
    std::vector<Circle> addAnswerCircles(const std::vector<CircleSpec>& specs, int rightIndex,
                                         double answerSize = 65, double restScale = 1);
    std::shared_ptr<Sound> touchSound();

  private:
    Question() = default;
    std::vector<std::function<void()>> mStops;
    std::shared_ptr<Sound> mTouchSound;
};

} // namespace nimbo
