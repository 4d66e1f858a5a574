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
// counts. A state script that is suspended when a hook asks for another state
// runs one more step first, and a request it makes in that step wins. The
// fail and win states receive a Decision: the label to report under and the
// touch's window point, or no point for an outcome that no touch decided (a
// time-out, the level sensor), which reports with the NoCoord form.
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

    // ---- building (everything lands on `layer`) ----
    // A full-screen picture (960 x 640) behind the question's props.
    std::shared_ptr<Prop> addBackground(const std::string& file, int priority = 0);
    // A prop showing an image file at its size (or the size given).
    std::shared_ptr<Prop> addImage(const std::string& file, std::optional<double> width = {},
                                   std::optional<double> height = {});
    // A prop showing sprite `index` of a sheet (or an animation file's deck) at (x, y).
    std::shared_ptr<Prop> addSprite(const std::string& sheet, int index, double x = 0,
                                    double y = 0);
    // For a sprite drawn away from its prop's origin (a sheet that places its
    // pictures in the 960 x 640 frame), the test hooks need a point on the
    // picture: the automatic player touches an object at its world location.
    // This is an untouchable prop without a picture, attached to `prop` at the
    // centre of the sprite it shows, on the prop's layer; publish it in the
    // test hooks in place of the prop. The touch it leads to is the prop's.
    std::shared_ptr<Prop> addPictureTarget(const std::shared_ptr<Prop>& prop);
    // The question text: "resources/TOONISH.ttf" at `point`, black,
    // centre-justified, in the band 960 wide and 200 high across the top,
    // priority 100.
    std::shared_ptr<Textbox> addQuestionText(const std::string& text, double point = 20);
    // A text box in the game font, `width` x `height` centred on (x, y).
    std::shared_ptr<Textbox> addText(const std::string& text, double point, double x, double y,
                                     double width, double height,
                                     engine::Align align = engine::Align::Center);
    // A sound loaded from a file of the sound table (in memory).
    std::shared_ptr<Sound> addSound(const std::string& file, double volume = 1,
                                    bool looping = false);
    // A state with its script; the script gets the arguments of the request.
    std::shared_ptr<State> addState(std::function<void(const ScriptArgs&)> script);

    // ---- the standard states ----
    struct FailOptions {
        double wait = 1;                        // seconds between the stamp and the report
        std::function<void()> before = nullptr; // runs first (a sound, an animation to wait for)
        std::function<void()> then = nullptr;   // runs after the wait, before the report
        std::optional<int> stampPriority = std::nullopt;     // default: the stamp's own (200)
        std::shared_ptr<Layer> stampLayer = nullptr;         // default: the question layer
        std::optional<engine::Vec2> stampLoc = std::nullopt; // where a camera has moved the view
    };
    // failState: touches off; `before`; the fail stamp; the wait; `then`; the
    // fail report of the Decision (NoCoord without a point); EVENT_FAIL.
    std::shared_ptr<State> makeFailState(FailOptions options);
    std::shared_ptr<State> makeFailState() { return makeFailState(FailOptions{}); }
    // winState: touches off; the pause (none for 0); `closing` (an animation
    // or sound to wait for) when given; the pass report; EVENT_PASS.
    std::shared_ptr<State> makeWinState(double pause = 0.1,
                                        std::function<void()> closing = nullptr);
    // The fail stamp as the standard fail state shows it (a question's own
    // closing states use it): made, placed as the options say, on its layer.
    std::shared_ptr<Prop> addFailStamp(const FailOptions& options);

    // ---- decisions (from hooks, which never wait) ----
    // Asks fsm for the state with the decision of `label` (the question's when
    // empty). From the current state's own script the script ends there.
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
    // fsm in initialState, then `start`; waits for the event (the flow's
    // abort -1 included); stops fsm, everything registered to stop at the end
    // and `stop`; switches touches (and multi-touch) back on; returns the event.
    void setRun(RunOptions options);
    void setRun() { setRun(RunOptions{}); }

    // ---- what run stops after the event ----
    // A thread running `body` (from the next frame on), stopped after the event.
    std::shared_ptr<Thread> startThread(std::function<void()> body);
    // Plays the sound looped; stopped after the event.
    void startLoop(const std::shared_ptr<Sound>& sound);
    // Anything else to stop after the event.
    void stopAtEnd(std::function<void()> stop);

    // ---- common devices ----
    // Press feedback of an item that decides on release: the touch sound (when
    // given) and scale `pressed` on touch-down, scale `rest` on touch-up.
    // It wraps the item's hooks: assign them first (a later assignment
    // replaces the feedback); the feedback runs before them.
    static void pressFeedback(Prop& prop, const std::shared_ptr<Sound>& sound, double pressed = 1.1,
                              double rest = 1);
    // The question's touch sound (SOUND_STANDARDTOUCH), made on first use.
    std::shared_ptr<Sound> touchSound();

    // Answer circles: a circle per number on sprite 8 of the stickers sheet
    // with its number on it (black, centre-justified, letting touches through;
    // its square box lowered so that the number's line is centred on the circle).
    // A press plays the touch sound and grows the circle (1.1, or 0.9 where
    // it rests at 0.8); the release, wherever the finger is lifted, sets the
    // resting scale again and answers with the circle's index and the
    // release point.
    struct Circle {
        std::shared_ptr<Prop> circle; // a framework Button where the style asks for one
        std::shared_ptr<Textbox> number;
    };
    struct CircleSpec {
        std::string text;
        double x = 0, y = 0;
        double point = 20;
        double boxSize = 0; // the number's square text box (0: the style's answerSize)
    };
    struct CircleStyle {
        double answerSize = 65; // ANSWER_SIZE: the side of the number boxes
        double restScale = 1;
        std::optional<double> hitPadding = std::nullopt;
        bool buttons = false; // the circles are framework Buttons
    };
    using Answer = std::function<void(std::size_t index, double x, double y)>;
    std::vector<Circle> addAnswerCircles(const std::vector<CircleSpec>& specs, Answer answer,
                                         CircleStyle style);
    std::vector<Circle> addAnswerCircles(const std::vector<CircleSpec>& specs, Answer answer) {
        return addAnswerCircles(specs, std::move(answer), CircleStyle{});
    }
    // The usual answer: circle `rightIndex` moves fsm to winState, every other
    // circle to failState, under `stepLabel` (the question's label when empty).
    Answer rightAnswer(std::size_t rightIndex, std::string stepLabel = "");

  private:
    Question() = default;
    std::vector<std::function<void()>> mStops;
    std::shared_ptr<Sound> mTouchSound;
};

} // namespace nimbo
