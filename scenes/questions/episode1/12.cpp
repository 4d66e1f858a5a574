// Episode 1, scene 5, question 2: the memory buttons. Four coloured buttons
// stand at drawn places; the instruction names a drawn order and how often
// each is to be touched, and vanishes once the first button is done. After
// the last touch the buttons must be left alone for 3 s.
#include "common/libs/log.h"
#include "common/libs/util.h"
#include "common/platform/environment.h"
#include "objects/metricMgr.h"
#include "objects/nimboButton.h"
#include "objects/testMgr.h"
#include "scenes/questions/episode1/scene5Draws.h"
#include "scenes/questions/question.h"

namespace nimbo {

namespace question12 {

constexpr double BUTTON_SCALE = 0.4;

// Any name other than the first three gives green, so an unknown colour shows no error here.
int styleOf(const std::string& color) {
    if (color == "red") return NimboButton::STYLE_RED;
    if (color == "blue") return NimboButton::STYLE_BLUE;
    if (color == "yellow") return NimboButton::STYLE_YELLOW;
    return NimboButton::STYLE_GREEN;
}

// The progress shared by the touch handlers, the test hooks and the waiting state, which all hold
// the same instance.
struct Play {
    std::vector<scene5::MemoryButton> buttons; // in the asked order
    std::vector<int> currentTouches;
    // Equals buttons.size() once the whole order is done, so it must be checked before it is used
    // as an index.
    std::size_t current = 0; // position of the current button (0-based)
    // Place of the last right touch, kept because the win comes 3 s later, when no touch is at
    // hand to supply it.
    double lastX = 0, lastY = 0;
};

NIMBO_SCRIPT_FILES("scenes/questions/episode1/12",
                   {"resources/episode1/CarnivalBrBlur.png", "resources/buttons.fla"});
NIMBO_SCRIPT("scenes/questions/episode1/12") {
    auto q = Question::make(sandbox, metricMgr.getLabel(1, 5, 2));
    q->addBackground("resources/episode1/CarnivalBrBlur.png");

    auto play = std::make_shared<Play>();
    play->buttons = scene5::drawMemoryButtons(util::random());
    play->currentTouches.assign(play->buttons.size(), 0);
    std::string instruction = scene5::memoryInstruction(play->buttons);
    auto text = q->addQuestionText(instruction);
    text->setSize(940, 200);
    if (!RELEASE) {
        print("CHEAT: " + instruction);
        std::string places;
        for (const auto& b : play->buttons)
            places += " " + b.color + " " + std::to_string(b.expectedTouches) + " " +
                      std::to_string(int(b.loc.x)) + " " + std::to_string(int(b.loc.y));
        print("CHEAT: places" + places);
    }

    // Built in the asked order, so one index i means the same button here, in play->buttons and in
    // currentTouches.
    std::vector<std::shared_ptr<NimboButton>> buttons;
    for (const auto& b : play->buttons) {
        auto button = newNimboButton(q->context);
        button->setStyle(styleOf(b.color));
        button->setScl(BUTTON_SCALE, BUTTON_SCALE);
        button->setLoc(b.loc.x, b.loc.y);
        button->setLayer(q->layer);
        buttons.push_back(button);
    }
    // Once the order is done, each button goes on the fail list and the pass is null, since the
    // right move is then to touch none of them.
    auto publish = [play, buttons] {
        std::vector<std::shared_ptr<BaseObject>> fail;
        bool done = play->current >= buttons.size();
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (done || i != play->current) fail.push_back(buttons[i]);
        std::vector<TestCondition> failList;
        for (const auto& f : fail)
            failList.push_back(TestCondition::touch(f));
        if (done)
            testMgr.setPass(nullptr);
        else
            testMgr.setPass(buttons[play->current]);
        testMgr.setFailList(failList);
    };

    q->makeFailState();
    q->makeWinState(0.2);
    q->initialState = q->addState([publish](const ScriptArgs&) { publish(); });
    // The win follows unless a button touch fails the question during the wait; the handler below
    // looks for this state to do so.
    auto waitState = q->addState([q, play](const ScriptArgs&) {
        util::waitSeconds(3);
        q->win(play->lastX, play->lastY);
    });

    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->onTouchDown = [q, play, text, publish, waitState, i](double x, double y, int) {
            auto state = q->fsm->getState();
            if (state == waitState) return q->fail(x, y);
            // Touches in any other state, such as after the question is decided, are ignored.
            if (state != q->initialState) return;
            if (i != play->current) return q->fail(x, y); // also once all four are done
            // With expectedTouches 2, the first touch makes the count 1 and the button stays
            // current; the second makes it 2 and moves on. A third touch then fails, because i no
            // longer equals current.
            if (++play->currentTouches[i] >= play->buttons[i].expectedTouches) {
                ++play->current;
                if (play->current >= play->buttons.size()) {
                    // Stored before the machine starts waitState, which reads them for the win.
                    play->lastX = x;
                    play->lastY = y;
                    q->fsm->start(waitState);
                }
            }
            // Comes after the counts have moved, so the hooks name the button wanted next.
            publish();
            if (play->current == 1) text->setString("");
        };
    }

    q->setRun({.singleFinger = true});
}

} // namespace question12

} // namespace nimbo
