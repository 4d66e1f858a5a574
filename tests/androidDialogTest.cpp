// The game's own Android dialog: shown above the screen, answering on the
// touch-down, swallowing every other touch, reused for every question.
#include "common/objects/navState.h"
#include "objects/androidDialogMgr.h"
#include "tests/widgetsFixture.h"

#include <nlohmann/json.hpp>

namespace androidDialogTest {

using namespace nimbo;
using engine::TouchPhase;

class AndroidDialogTest : public testing_support::WidgetsTest {
  protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        androidDialogMgr.reset();
        androidDialogMgr.init(*context);
        // A screen behind the dialog with a prop that takes touches.
        screen = newNavState(context);
        screen->pushLayer(layer);
        behind = newProp(context);
        behind->setSize(960, 640);
        behind->setLayer(layer);
        behind->onTouchDown = [this](double, double, int) { log.push_back("behind"); };
        navMgr.registerObjectSpecial(*behind, screen);
        navMgr.registerObjectSpecial(*screen, screen);
        setCurrent();
    }
    void TearDown() override {
        androidDialogMgr.reset();
        WidgetsTest::TearDown();
    }
    void setCurrent();
    void ask(const std::string& text) {
        androidDialogMgr.show(
            text, [this, text](bool yes) { log.push_back(text + (yes ? " yes" : " no")); });
    }
    void tap(double x, double y, int finger = 0) {
        touch(TouchPhase::Down, x, y, finger);
        touch(TouchPhase::Up, x, y, finger);
    }
    std::shared_ptr<NavState> screen;
    std::shared_ptr<Prop> behind;
    std::vector<std::string> log;
};

// Makes the screen current as goTo does, without running it.
void AndroidDialogTest::setCurrent() {
    screen->run = [](NavState& nav, const ScriptArgs&) -> std::any { return nav.waitEvent(); };
    auto thread = newThread(context);
    thread->run([this] { navMgr.goTo(screen); });
    frames(3);
}

TEST_F(AndroidDialogTest, MadeHiddenAndShownAboveTheScreen) {
    auto dialog = androidDialogMgr.getDialog();
    EXPECT_EQ(dialog->getClassName(), "android dialog");
    EXPECT_FALSE(dialog->isShown());
    EXPECT_FALSE(dialog->getYesButton()->isVisible());
    tap(0, 0);
    EXPECT_EQ(log, std::vector<std::string>{"behind"});

    ask("Exit Section?");
    EXPECT_TRUE(dialog->isShown());
    EXPECT_EQ(navMgr.foregroundObjects().front(), dialog);
    EXPECT_EQ(dialog->getTextbox()->getText(), "Exit Section?");
    EXPECT_FALSE(touchMgr.getMultiEnabled());
}

TEST_F(AndroidDialogTest, AnswersOnTheTouchDownAndSwallowsEveryOtherTouch) {
    auto dialog = androidDialogMgr.getDialog();
    ask("Really Quit?");
    log.clear();
    tap(0, 250);     // outside the buttons, on the dim
    tap(-400, -300); // a corner
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(dialog->isShown());

    touch(TouchPhase::Down, -150, -60); // Yes, answered before the release
    EXPECT_EQ(log, std::vector<std::string>{"Really Quit? yes"});
    EXPECT_FALSE(dialog->isShown());
    EXPECT_TRUE(navMgr.foregroundObjects().empty());
    touch(TouchPhase::Up, -150, -60);

    touchMgr.setMultiEnabled(false); // as the main menu does before asking
    ask("Exit Section?");
    touch(TouchPhase::Down, 150, -60); // No
    EXPECT_EQ(log.back(), "Exit Section? no");
    EXPECT_TRUE(touchMgr.getMultiEnabled());
    touch(TouchPhase::Up, 150, -60);
    log.clear();
    tap(0, 0); // the screen behind gets touches again
    EXPECT_EQ(log, std::vector<std::string>{"behind"});
}

TEST_F(AndroidDialogTest, ASecondShowReplacesTextAndCallbackAndASecondFingerIsIgnored) {
    auto dialog = androidDialogMgr.getDialog();
    ask("Really Quit?");
    ask("Exit Section?");
    EXPECT_EQ(navMgr.foregroundObjects().size(), 1u);
    EXPECT_EQ(dialog->getTextbox()->getText(), "Exit Section?");
    touch(TouchPhase::Down, 0, 250, 0); // the first finger rests on the dim
    touch(TouchPhase::Down, -150, -60, 1);
    EXPECT_TRUE(log.empty());
    touch(TouchPhase::Up, 0, 250, 0);
    touch(TouchPhase::Down, -150, -60, 0);
    EXPECT_EQ(log, std::vector<std::string>{"Exit Section? yes"});
    EXPECT_EQ(androidDialogMgr.getDialog(), dialog); // made once, reused
}

// Asked while the game has switched touches off (a question's fail stamp),
// the dialog still takes its answer, and the answer switches them off again;
// asked while they are on, they stay on.
TEST_F(AndroidDialogTest, AnsweredAlsoWhileTouchesAreOff) {
    touchMgr.setEnabled(false);
    ask("Exit Section?");
    touch(TouchPhase::Down, -150, -60);
    EXPECT_EQ(log, std::vector<std::string>{"Exit Section? yes"});
    EXPECT_FALSE(touchMgr.getEnabled());
    touchMgr.setEnabled(true);
    touch(TouchPhase::Up, -150, -60);
    ask("Exit Section?");
    touch(TouchPhase::Down, 150, -60);
    EXPECT_EQ(log.back(), "Exit Section? no");
    EXPECT_TRUE(touchMgr.getEnabled());
}

} // namespace androidDialogTest
