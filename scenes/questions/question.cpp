#include "scenes/questions/question.h"

#include "common/libs/util.h"
#include "common/objects/button.h"
#include "common/objects/font.h"
#include "common/objects/spriteDeck.h"
#include "common/objects/touchMgr.h"
#include "objects/fail.h"
#include "objects/metricMgr.h"
#include "objects/sounds.h"

namespace nimbo {

namespace {

constexpr const char* kFont = "resources/TOONISH.ttf";
constexpr const char* kStickers = "resources/stickers.fla";
constexpr int kCircleSprite = 8;

} // namespace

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
    auto box = addText(text, point, 0, 320 - 100, 960, 200);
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
    if (!args.empty())
        if (const auto* d = std::any_cast<Decision>(&args[0])) return *d;
    return {};
}

void Question::decide(const std::shared_ptr<State>& state, std::optional<double> x,
                      std::optional<double> y, const std::string& stepLabel) {
    fsm->goTo(state, Decision{stepLabel.empty() ? label : stepLabel, x, y});
}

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

void Question::passStep(const Decision& d) {
    reportPass(d);
    metricMgr.nextQuestionStep();
}

// ---- the standard states ----

std::shared_ptr<State> Question::makeFailState(FailOptions options) {
    auto self = shared_from_this();
    failState = addState([self, options](const ScriptArgs& args) {
        Decision decision = decisionOf(args);
        touchMgr.setEnabled(false);
        if (options.before) options.before();
        auto stamp = newFail(self->context);
        if (options.stampPriority) stamp->setPriority(*options.stampPriority);
        if (options.stampLoc) stamp->setLoc(options.stampLoc->x, options.stampLoc->y);
        stamp->setLayer(options.stampLayer ? options.stampLayer : self->layer);
        util::waitSeconds(options.wait);
        if (options.afterWait) options.afterWait();
        reportFail(decision);
        self->scene->setEvent(EVENT_FAIL);
    });
    return failState;
}

std::shared_ptr<State> Question::makeWinState(double pause, std::function<void()> before) {
    auto self = shared_from_this();
    winState = addState([self, pause, before](const ScriptArgs& args) {
        Decision decision = decisionOf(args);
        touchMgr.setEnabled(false);
        if (pause > 0) util::waitSeconds(pause);
        if (before) before();
        reportPass(decision);
        self->scene->setEvent(EVENT_PASS);
    });
    return winState;
}

// ---- the standard run ----

void Question::setRun(RunOptions options) {
    auto self = shared_from_this();
    scene->run = [self, options](NavState& nav, const ScriptArgs&) -> std::any {
        if (options.publishHooks) options.publishHooks();
        if (options.switchTouches) touchMgr.setEnabled(true);
        if (options.singleFinger) touchMgr.setMultiEnabled(false);
        if (options.startInitialState && self->initialState) self->fsm->start(self->initialState);
        if (options.start) options.start();
        std::optional<int> event = nav.waitEvent();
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

void Question::stopAtEnd(std::function<void()> stop) {
    mStops.push_back(std::move(stop));
}

// ---- common devices ----

void Question::pressFeedback(Prop& prop, const std::shared_ptr<Sound>& sound, double pressed,
                             double rest) {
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
                                                         int rightIndex, double answerSize,
                                                         double restScale) {
    auto sheet = loadSpriteDeck(*context, kStickers);
    auto self = shared_from_this();
    std::vector<Circle> circles;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const CircleSpec& spec = specs[i];
        auto circle = newButton(context);
        circle->setDeck(sheet);
        circle->setIndex(kCircleSprite);
        circle->setLoc(spec.x, spec.y);
        circle->setScl(restScale, restScale);
        circle->setLayer(layer);
        double size = spec.boxSize > 0 ? spec.boxSize : answerSize;
        auto number = addText(spec.text, spec.point, spec.x, spec.y, size, size);
        number->setColor(0, 0, 0, 1);
        number->setPriority(circle->getPriority() + 1);
        number->setTouchEnabled(false);
        double pressed = restScale < 1 ? 0.9 : 1.1;
        pressFeedback(*circle, touchSound(), pressed, restScale);
        bool right = int(i) == rightIndex;
        circle->onTouchUp.override([self, right](const auto& super, double x, double y, int n) {
            super(x, y, n);
            self->decide(right ? self->winState : self->failState, x, y);
        });
        circles.push_back({circle, number});
    }
    return circles;
}

} // namespace nimbo
