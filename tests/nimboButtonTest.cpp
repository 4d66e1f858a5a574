// The push button: styles, and its frames and clicks through press, move and
// release, touches switched off, the cancel radius and holding.
#include "objects/nimboButton.h"
#include "tests/widgetsFixture.h"

#include <functional>

namespace nimboButtonTest {

using namespace nimbo;

// Each test starts from a green button on the fixture's layer. Touches go straight to the button's
// handlers through send, and after a step the test compares the frame index with what clicks
// heard. The matrix test replaces the button for each case, so the helpers work through the member
// and not through a local copy.
class NimboButtonTest : public testing_support::WidgetsTest {
  protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        button = newNimboButton(context);
        button->setStyle(NimboButton::STYLE_GREEN);
        button->setLayer(layer);
    }
    // One touch event at a world point; "down", "move" or "up".
    void send(const std::string& phase, double x, double y) {
        // The handlers take window coordinates, so the world point is converted through the layer
        // first. Only a press stores its result: after a move or a release, answer still holds
        // what the last press gave.
        engine::Vec2 w = layer->worldToWnd(x, y);
        if (phase == "down") answer = button->handleTouchDown(w.x, w.y, 0);
        if (phase == "move") button->handleTouchMove(w.x, w.y, 0);
        if (phase == "up") button->handleTouchUp(w.x, w.y, 0);
    }
    // Which clicks sound now, as "", "down", "up" or "down up"; stops them.
    std::string clicks() {
        std::string heard;
        if (button->getDownClick()->isPlaying()) heard = "down";
        if (button->getUpClick()->isPlaying()) heard += heard.empty() ? "up" : " up";
        // Both sounds are stopped after reading, so a step reports only the clicks it started
        // itself. Otherwise a press click still sounding at the release would turn the expected
        // "up" into "down up".
        button->getDownClick()->stop();
        button->getUpClick()->stop();
        return heard;
    }
    std::shared_ptr<NimboButton> button;
    // Starts at a value other than 0, which is what a press beside the button gives, so a test
    // that sent no press cannot pass for a miss.
    int answer = -1;
};

TEST_F(NimboButtonTest, MadeOnTheSharedSheetWithoutAStyleOrLayer) {
    auto other = newNimboButton(context);
    EXPECT_EQ(other->getClassName(), "button");
    EXPECT_EQ(other->getDeck(), button->getDeck()); // one sheet per context
    EXPECT_FALSE(other->getUpFrame());
    EXPECT_FALSE(other->getLayer());
    for (int style :
         {NimboButton::STYLE_RED, NimboButton::STYLE_GREEN, NimboButton::STYLE_BLUE,
          NimboButton::STYLE_YELLOW, NimboButton::STYLE_ORANGE, NimboButton::STYLE_WHITE}) {
        other->setStyle(style);
        // A style constant is itself the index of the released frame, and the pressed frame is the
        // next one on the sheet. The matrix below relies on this for its up and down values.
        EXPECT_EQ(other->getIndex(), style);
        EXPECT_EQ(other->getDownFrame(), style + 1);
    }
}

TEST_F(NimboButtonTest, ClickMatrix) {
    struct Step {
        std::string phase; // down, move, up, or an action: hold, clearHold
        // World x of the touch, with y fixed at 0. The hold and clearHold steps ignore it.
        double x;
        int frame;          // frame shown afterwards
        std::string clicks; // clicks heard at this step
    };
    struct Case {
        std::string name;
        // May be null. It runs once the style and layer are set and before the first step, so
        // hooks and flags are in place for the press.
        std::function<void(NimboButton&)> prepare;
        std::vector<Step> steps;
    };
    const int up = NimboButton::STYLE_GREEN, down = up + 1;
    const std::vector<Case> cases = {
        {"press and release", nullptr, {{"down", 0, down, "down"}, {"up", 0, up, "up"}}},
        {"a move shows the pressed frame",
         nullptr,
         {{"down", 0, down, "down"}, {"move", 20, down, ""}, {"up", 20, up, "up"}}},
        {"touches switched off: silent, frame kept",
         [](NimboButton& b) { b.setTouchEnabled(false); },
         {{"down", 0, up, ""}, {"move", 10, up, ""}, {"up", 0, up, ""}}},
        {"a hook that switches touches off during the press changes nothing for it",
         [](NimboButton& b) {
             // The hook runs within the press, yet that press still shows the pressed frame and
             // clicks, and its release clicks too, although touches are off by then.
             b.onTouchDown = [&b](double, double, int) { b.setTouchEnabled(false); };
         },
         {{"down", 0, down, "down"}, {"up", 0, up, ""}}},
        {"slid beyond the cancel radius and released",
         [](NimboButton& b) { b.setCancelRadius(150); },
         {{"down", 0, down, "down"}, {"move", 200, up, ""}, {"up", 200, up, ""}}},
        {"slid out and back in",
         [](NimboButton& b) { b.setCancelRadius(150); },
         {{"down", 0, down, "down"},
          {"move", 200, up, ""},
          {"move", 10, down, ""},
          {"up", 10, up, "up"}}},
        {"held: presses click, releases stay pressed and silent",
         nullptr,
         {{"hold", 0, down, ""},
          {"down", 0, down, "down"},
          {"up", 0, down, ""},
          {"clearHold", 0, up, ""}}},
        {"clearHold under the finger, then a move and the release",
         nullptr,
         {{"down", 0, down, "down"},
          {"clearHold", 0, up, ""},
          {"move", 5, down, ""},
          {"up", 5, up, "up"}}},
        {"a release hook that changes the style",
         [](NimboButton& b) {
             // The expected frame is the released one of the new style: after the hook has run,
             // the release must not put the green frame back.
             b.onTouchUp = [&b](double, double, int) { b.setStyle(NimboButton::STYLE_RED); };
         },
         {{"down", 0, down, "down"}, {"up", 0, NimboButton::STYLE_RED, ""}}},
    };
    for (const Case& c : cases) {
        // A new button for each case keeps the hooks, cancel radius, hold and touch flag of one
        // case out of the next.
        button = newNimboButton(context);
        button->setStyle(up);
        button->setLayer(layer);
        if (c.prepare) c.prepare(*button);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            if (s.phase == "hold")
                button->setHold();
            else if (s.phase == "clearHold")
                button->clearHold();
            else
                send(s.phase, s.x, 0);
            EXPECT_EQ(button->getIndex(), s.frame) << c.name << ", step " << i + 1;
            // Checked after hold and clearHold as well, so a click wrongly made by either shows up
            // at its own step and not at a later touch.
            EXPECT_EQ(clicks(), s.clicks) << c.name << ", step " << i + 1;
        }
    }
}

TEST_F(NimboButtonTest, ATouchBesideTheButtonGetsNoAnswerAndOneOnItIsTakenEvenWhenOff) {
    send("down", 400, 0);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(button->getIndex(), NimboButton::STYLE_GREEN);
    button->setTouchEnabled(false);
    send("down", 0, 0);
    EXPECT_EQ(answer, NavMgr::TOUCH_CAPTURE);
    button->setShareTouch(true);
    // Ends the press made while touches were off, so the next one is a new press and its answer
    // reflects the share setting.
    send("up", 0, 0);
    send("down", 0, 0);
    EXPECT_EQ(answer, NavMgr::TOUCH_SHARE);
}

TEST_F(NimboButtonTest, DestroyForgetsTheSheetAndFrames) {
    button->destroy();
    EXPECT_FALSE(button->getUpFrame());
    EXPECT_FALSE(button->getDownFrame());
    button->destroy(); // a second end is harmless
}

} // namespace nimboButtonTest
