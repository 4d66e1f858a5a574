/*
 * Builds a question's scene and runs it to a pass or a fail. `make` supplies the layer and state
 * machine, and the add methods then hang pictures, text, sounds and states on them. During the run
 * an answer becomes a Decision, which the state machine hands to the win or fail state. That state
 * reports it and sets the scene's event, which wakes the run so that it can stop whatever was
 * registered in `mStops`.
 */
#include "scenes/questions/question.h"

#include "common/libs/util.h"
#include "common/objects/button.h"
#include "common/objects/font.h"
#include "common/objects/spriteDeck.h"
#include "common/objects/touchMgr.h"
#include "objects/fail.h"
#include "objects/metricMgr.h"
#include "objects/sounds.h"

#include <algorithm>

namespace nimbo {

namespace {

constexpr const char* kFont = "resources/TOONISH.ttf";
constexpr const char* kStickers = "resources/stickers.fla";
constexpr int kCircleSprite = 8;

} // namespace

// The question must be owned by a shared_ptr, because the end states, `setRun` and `rightAnswer`
// take weak or shared pointers from it. The sandbox must already hold the scene under "scene".
std::shared_ptr<Question> Question::make(Sandbox& sandbox, std::string label) {
    std::shared_ptr<Question> q(new Question());
    q->label = std::move(label);
    q->context = sandbox.getContext();
    q->scene = sandbox.get<std::shared_ptr<NavState>>("scene");
    q->layer = newLayer(q->context);
    q->scene->pushLayer(q->layer);
    setQuestionEvents(*q->scene);
    q->fsm = newFsm(q->context);
    return q;
}

std::shared_ptr<Prop> Question::addBackground(const std::string& file, int priority) {
    auto prop = addImage(file, 960, 640);
    prop->setPriority(priority);
    return prop;
}

std::shared_ptr<Prop> Question::addImage(const std::string& file, std::optional<double> width,
                                         std::optional<double> height) {
    auto prop = newProp(context);
    prop->loadTexture(file, width, height);
    prop->setLayer(layer);
    return prop;
}

std::shared_ptr<Prop> Question::addSprite(const std::string& sheet, int index, double x, double y) {
    auto prop = newProp(context);
    prop->setDeck(loadSpriteDeck(*context, sheet));
    prop->setIndex(index);
    prop->setLoc(x, y);
    prop->setLayer(layer);
    return prop;
}

// Adds an empty child prop at the centre of the picture's bounds: x bounds of -40 and 100 put it
// at 30. The bounds are read once, so a later change of picture does not recentre it. It takes no
// touches itself.
std::shared_ptr<Prop> Question::addPictureTarget(const std::shared_ptr<Prop>& prop) {
    engine::Rect bounds = prop->getBounds();
    auto target = newProp(context);
    target->setParent(std::static_pointer_cast<Transform>(prop));
    target->setLoc((bounds.xMin + bounds.xMax) / 2, (bounds.yMin + bounds.yMax) / 2);
    target->setTouchEnabled(false);
    target->setLayer(prop->getLayer());
    return target;
}

std::shared_ptr<Textbox> Question::addText(const std::string& text, double point, double x,
                                           double y, double width, double height,
                                           engine::Align align) {
    auto box = newTextbox(context);
    box->setFont(loadFont(*context, kFont, point));
    box->setAlignment(align);
    box->setSize(width, height);
    box->setLoc(x, y);
    box->setString(text);
    box->setLayer(layer);
    return box;
}

std::shared_ptr<Textbox> Question::addQuestionText(const std::string& text, double point) {
    // A box 200 high centred at 220 reaches from 120 up to 320, the top edge of a 640-high
    // background.
    auto box = addText(text, point, 0, 320 - 100, 960, 200);
    box->setColor(0, 0, 0, 1);
    box->setPriority(100);
    return box;
}

std::shared_ptr<Sound> Question::addSound(const std::string& file, double volume, bool looping) {
    auto sound = newSound(context);
    sound->load(file);
    sound->setVolume(volume);
    sound->setLooping(looping);
    return sound;
}

std::shared_ptr<Sound> Question::touchSound() {
    // Loaded on first use, then shared by all the answer circles.
    if (!mTouchSound) mTouchSound = addSound(SOUND_STANDARDTOUCH);
    return mTouchSound;
}

std::shared_ptr<State> Question::addState(std::function<void(const ScriptArgs&)> script) {
    auto state = newState(context);
    state->script(std::move(script));
    return state;
}

// ---- decisions ----

Decision Question::decisionOf(const ScriptArgs& args) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a state
    // entered without a Decision gets an empty one. The end states then fill in the question's own
    // label.
    if (!args.empty())
        if (const auto* d = std::any_cast<Decision>(&args[0])) return *d;
    return {};
}

void Question::decide(const std::shared_ptr<State>& state, std::optional<double> x,
                      std::optional<double> y, const std::string& stepLabel) {
    fsm->goTo(state, Decision{stepLabel.empty() ? label : stepLabel, x, y});
}

// An answer that did not come from a touch has no point and is reported without coordinates.
void Question::reportPass(const Decision& d) {
    if (d.hasPoint())
        metricMgr.passQuestion(d.label, d.x, d.y);
    else
        metricMgr.passQuestionNoCoord(d.label);
}

void Question::reportFail(const Decision& d) {
    if (d.hasPoint())
        metricMgr.failQuestion(d.label, d.x, d.y);
    else
        metricMgr.failQuestionNoCoord(d.label);
}

// For a question with several steps: reports this one and moves on without ending the scene. The
// label is used as given, so `d` must carry one.
void Question::passStep(const Decision& d) {
    reportPass(d);
    metricMgr.nextQuestionStep();
}

// ---- the standard states ----

std::shared_ptr<Prop> Question::addFailStamp(const FailOptions& options) {
    auto stamp = newFail(context);
    if (options.stampPriority) stamp->setPriority(*options.stampPriority);
    if (options.stampLoc) stamp->setLoc(options.stampLoc->x, options.stampLoc->y);
    stamp->setLayer(options.stampLayer ? options.stampLayer : layer);
    return stamp;
}

// The script holds the question weakly, because the question owns the state and a strong pointer
// would keep both alive for good. `before` runs ahead of the stamp, and `then` after the wait but
// ahead of the report.
std::shared_ptr<State> Question::makeFailState(FailOptions options) {
    std::weak_ptr<Question> weak = weak_from_this();
    failState = addState([weak, options](const ScriptArgs& args) {
        auto self = weak.lock();
        if (!self) return;
        Decision decision = decisionOf(args);
        if (decision.label.empty()) decision.label = self->label;
        // Touches go off first so that no second answer arrives during the wait. `setRun` turns
        // them back on only when `switchTouches` is set.
        touchMgr.setEnabled(false);
        if (options.before) options.before();
        self->addFailStamp(options);
        util::waitSeconds(options.wait);
        if (options.then) options.then();
        reportFail(decision);
        // Set last, because the event lets the run go on and stop the state machine this script
        // belongs to.
        self->scene->setEvent(EVENT_FAIL);
    });
    return failState;
}

// Follows the fail state's order without a stamp: touches off, optional pause, `closing`, report,
// event. A pause of 0 skips the wait altogether.
std::shared_ptr<State> Question::makeWinState(double pause, std::function<void()> closing) {
    std::weak_ptr<Question> weak = weak_from_this();
    winState = addState([weak, pause, closing](const ScriptArgs& args) {
        auto self = weak.lock();
        if (!self) return;
        Decision decision = decisionOf(args);
        if (decision.label.empty()) decision.label = self->label;
        touchMgr.setEnabled(false);
        if (pause > 0) util::waitSeconds(pause);
        if (closing) closing();
        reportPass(decision);
        self->scene->setEvent(EVENT_PASS);
    });
    return winState;
}

// ---- the standard run ----

void Question::setRun(RunOptions options) {
    // The run holds the question strongly, so the question lives as long as the scene keeps this
    // run.
    auto self = shared_from_this();
    scene->run = [self, options](NavState& nav, const ScriptArgs&) -> std::any {
        if (options.publishHooks) options.publishHooks();
        if (options.switchTouches) touchMgr.setEnabled(true);
        if (options.singleFinger) touchMgr.setMultiEnabled(false);
        if (options.startInitialState && self->initialState) self->fsm->start(self->initialState);
        if (options.start) options.start();
        // Waits here for the whole of play, until an end state or other code sets an event. The
        // result is returned as an optional<int> inside the any, so the reader must cast to that
        // type.
        std::optional<int> event = nav.waitEvent();
        // The state machine stops before the registered stops run, in the order they were added,
        // and before the caller's own `stop`.
        self->fsm->stop();
        for (const auto& stop : self->mStops)
            stop();
        if (options.stop) options.stop();
        if (options.switchTouches) touchMgr.setEnabled(true);
        if (options.singleFinger) touchMgr.setMultiEnabled(true);
        return event;
    };
}

std::shared_ptr<Thread> Question::startThread(std::function<void()> body) {
    auto thread = newThread(context);
    thread->run(std::move(body));
    // Held weakly, so the stop does not keep the thread alive and does nothing if it is already
    // gone.
    std::weak_ptr<Thread> weak = thread;
    stopAtEnd([weak] {
        if (auto t = weak.lock()) t->stop();
    });
    return thread;
}

void Question::startLoop(const std::shared_ptr<Sound>& sound) {
    sound->setLooping(true);
    sound->play();
    std::weak_ptr<Sound> weak = sound;
    stopAtEnd([weak] {
        if (auto s = weak.lock()) s->stop();
    });
}

// A stop must not register another one: `setRun` is looping over this list when it calls them, and
// growing it would break the loop.
void Question::stopAtEnd(std::function<void()> stop) {
    mStops.push_back(std::move(stop));
}

// ---- common devices ----

void Question::pressFeedback(Prop& prop, const std::shared_ptr<Sound>& sound, double pressed,
                             double rest) {
    // Wraps the handlers the prop has at this moment and calls them through `super`. A handler
    // assigned later would replace the wrapper and lose the feedback, so assign handlers first.
    // The reference to `prop` avoids a prop that owns itself through its own handler.
    prop.onTouchDown.override(
        [&prop, sound, pressed](const auto& super, double x, double y, int i) {
            if (sound) sound->play();
            prop.setScl(pressed, pressed);
            super(x, y, i);
        });
    prop.onTouchUp.override([&prop, rest](const auto& super, double x, double y, int i) {
        prop.setScl(rest, rest);
        super(x, y, i);
    });
}

std::vector<Question::Circle> Question::addAnswerCircles(const std::vector<CircleSpec>& specs,
                                                         Answer answer, CircleStyle style) {
    auto sheet = loadSpriteDeck(*context, kStickers);
    // Circles drawn smaller than full size grow to 0.9 when pressed, and the others to 1.1.
    const double pressed = style.restScale < 1 ? 0.9 : 1.1;
    std::vector<Circle> circles;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const CircleSpec& spec = specs[i];
        std::shared_ptr<Prop> circle;
        if (style.buttons)
            circle = newButton(context);
        else
            circle = newProp(context);
        circle->setDeck(sheet);
        circle->setIndex(kCircleSprite);
        circle->setLoc(spec.x, spec.y);
        circle->setScl(style.restScale, style.restScale);
        circle->setHitPadding(style.hitPadding);
        circle->setLayer(layer);
        double size = spec.boxSize > 0 ? spec.boxSize : style.answerSize;
        // Text boxes lay out from their top: the box is lowered so that the
        // number's line is centred on the circle.
        double lineHeight = loadFont(*context, kFont, spec.point)->getFont()->height();
        auto number = addText(spec.text, spec.point, spec.x,
                              spec.y - std::max(0.0, (size - lineHeight) / 2), size, size);
        number->setColor(0, 0, 0, 1);
        number->setPriority(circle->getPriority() + 1);
        // The number lies over the circle and must let touches through to it.
        number->setTouchEnabled(false);
        // `i` is the position in `specs`, the index that `rightAnswer` compares. This assignment
        // has to precede `pressFeedback`, which wraps it.
        circle->onTouchUp = [answer, i](double x, double y, int) {
            if (answer) answer(i, x, y);
        };
        pressFeedback(*circle, touchSound(), pressed, style.restScale);
        circles.push_back({circle, number});
    }
    return circles;
}

// The win and fail states are looked up at the touch, not here, so they may be made after the
// circles but must exist before the first answer. An empty step label falls back to the question's
// in `decide`.
Question::Answer Question::rightAnswer(std::size_t rightIndex, std::string stepLabel) {
    std::weak_ptr<Question> weak = weak_from_this();
    return [weak, rightIndex, stepLabel](std::size_t index, double x, double y) {
        if (auto self = weak.lock())
            self->decide(index == rightIndex ? self->winState : self->failState, x, y, stepLabel);
    };
}

} // namespace nimbo
