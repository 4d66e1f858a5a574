// Episode 1, scene 2, questions 3 and 4: the drop tower, in two steps. The
// cart rises with one monkey unstrapped; the player straps him in before the
// countdown ends (a monkey left unstrapped falls out). Then the ride drops
// and the player counts the monkeys that rode it: three.
#include "common/libs/util.h"
#include "common/objects/anim.h"
#include "common/objects/touchMgr.h"
#include "objects/metricMgr.h"
#include "objects/sky.h"
#include "objects/sounds.h"
#include "objects/testMgr.h"
#include "scenes/questions/question.h"

#include <array>

namespace nimbo {

namespace question16 {

constexpr const char* kTower = "resources/episode1/DropTower.fla";
// The cart's sprites.
constexpr int kUnstrapped = 1, kStrapped = 2, kEmpty = 3;
// The countdown: its first tick comes this many frames after the
// instruction, the next ones every kTickFrames; it counts down from kCount.
constexpr int kFirstTick = 21, kTickFrames = 20, kCount = 6;

NIMBO_SCRIPT_FILES("scenes/questions/episode1/16",
                   {"resources/episode1/Br.Carnival.2.png", kTower});
NIMBO_SCRIPT("scenes/questions/episode1/16") {
    // The question has two steps with a label each: the strapping is decided under label1, the
    // count of monkeys under label2.
    const std::string label1 = metricMgr.getLabel(1, 2, 3);
    const std::string label2 = metricMgr.getLabel(1, 2, 4);
    auto q = Question::make(sandbox, label1);

    auto wind = q->addSound(SOUND_WIND, 0.01, true);
    std::array<std::shared_ptr<Sound>, 3> creaks = {q->addSound(SOUND_WOOD_STRESS1, 0.1),
                                                    q->addSound(SOUND_WOOD_STRESS2, 0.1),
                                                    q->addSound(SOUND_WOOD_STRESS3, 0.1)};
    auto lock = q->addSound(SOUND_LOCK);
    auto beep = q->addSound(SOUND_COUNTDOWN, 0.1);
    auto snap = q->addSound(SOUND_HARNESS_SNAP);
    auto falling = q->addSound(SOUND_FALLING_RIDE);
    auto scream = q->addSound(SOUND_MONKEY_SCREAM);

    auto sky = newBlueSky(q->context);
    sky->setLayer(q->layer);
    q->addBackground("resources/episode1/Br.Carnival.2.png")->setLoc(0, -300);
    q->addSprite(kTower, 4, 0, -20);
    auto cart = q->addSprite(kTower, kUnstrapped, 0, -500);
    // The invisible touch box over the unstrapped monkey's seat, reached before the cart.
    auto seat = newProp(q->context);
    seat->setSize(110, 300);
    seat->setLoc(25, 0);
    seat->setLayer(q->layer);
    auto countdown = q->addText("", 24, 0, -130, 100, 100);
    countdown->setColor(1, 1, 1, 1);
    // Gets its layer only in monkeyHangingState, where the cart's sprite is swapped for the empty
    // one and this prop plays the fall.
    auto hanging = newProp(q->context);
    hanging->setLoc(50, 50);
    hanging->setPriority(100);
    auto hangingAnim = newAnim(q->context);
    hangingAnim->load(kTower, 5, 80);
    // Made ahead with empty numbers, then hidden and closed to touch, so no answer can be given
    // before payAttentionState opens them. Index 2 is the right one and gets the number "3".
    auto circles = q->addAnswerCircles(
        {{"", -150, 25, 24}, {"", 200, 25, 24}, {"", 200, -125, 24}, {"", -150, -125, 24}},
        q->rightAnswer(2, label2), {.answerSize = 75});
    for (const auto& c : circles) {
        c.circle->setVisible(false);
        c.circle->setTouchEnabled(false);
        c.number->setVisible(false);
    }
    auto question = q->addQuestionText("");

    // Whether the cart has arrived at the top, and the strapping touch.
    struct Strap {
        bool cartInPlace = false;
        // Empty until the monkey is strapped in, so x also serves as the flag that he is; the
        // place is needed later to pass the first step.
        std::optional<double> x, y;
    };
    auto strap = std::make_shared<Strap>();

    // The drop isn't waited for: the cart is still on its 1 s way down when the sprites are
    // swapped at 0.3 s. The fail comes about 2.05 s after entry and has no coordinates, as no
    // touch caused it.
    auto monkeyHangingState = q->addState([=](const ScriptArgs&) {
        scream->play();
        falling->play();
        cart->seekLoc(0, -700, 1, Ease::EaseOut);
        util::waitSeconds(0.3);
        cart->setIndex(kEmpty);
        hanging->setLayer(q->layer);
        playAnim(*hanging, hangingAnim);
        util::waitSeconds(1.75);
        q->failNoCoord(label1);
    });
    // Here the drop is waited for, so the question and its circles appear only once the cart is
    // down.
    auto payAttentionState = q->addState([=](const ScriptArgs&) {
        falling->play();
        util::wait(cart->seekLoc(0, -700, 1, Ease::EaseOut));
        question->setText("How many monkeys were on the ride?");
        const char* numbers[] = {"1", "2", "3", "4"};
        for (std::size_t i = 0; i < circles.size(); ++i) {
            circles[i].number->setText(numbers[i]);
            circles[i].number->setVisible(true);
            circles[i].circle->setVisible(true);
            circles[i].circle->setTouchEnabled(true);
        }
        testMgr.setPass(circles[2].circle);
        testMgr.setFail(circles[0].circle, circles[1].circle, circles[3].circle);
    });
    // Runs the rise and the countdown, while the touch handlers write to strap. It reads the
    // result only at the end, so an early strapping doesn't shorten the countdown.
    q->initialState = q->addState([=](const ScriptArgs&) {
        util::wait(cart->seekLoc(0, 50, 5, Ease::EaseIn));
        lock->play();
        question->setText("Quick! Strap the monkey in!");
        // Set after the rise has ended; until then armed() is false and touches on the seat or
        // cart do nothing.
        strap->cartInPlace = true;
        testMgr.setPass(cart);
        int count = kCount;
        // Ticks fall on frames 21, 41, 61, 81, 101 and 121, showing 5, 4, 3, 2, 1 and 0. The last
        // makes no beep, ends the loop and is followed at once by hiding the text.
        for (int frame = 1; count > 0; ++frame) {
            util::yieldOrRaise();
            if (frame < kFirstTick || (frame - kFirstTick) % kTickFrames != 0) continue;
            beep->stop();
            if (count > 1) beep->play();
            countdown->setText(--count);
        }
        countdown->setVisible(false);
        // The first step is passed only now, with the place of the earlier strapping touch, and
        // before the metrics move on to the second step.
        if (strap->x) {
            metricMgr.passQuestion(label1, strap->x, strap->y);
            metricMgr.nextQuestionStep();
            q->fsm->goTo(payAttentionState);
        } else {
            q->fsm->goTo(monkeyHangingState);
        }
    });
    q->makeFailState();
    q->makeWinState(0);

    // True only from the cart's arrival until the strapping or the end of the countdown. After the
    // strapping, further touches on seat or cart are ignored and can't fail the question.
    auto armed = [q, strap] {
        return q->fsm->getState() == q->initialState && strap->cartInPlace && !strap->x;
    };
    // Only records the touch and shows the strapped sprite; the state change is left to
    // initialState when its countdown ends.
    seat->onTouchDown = [=](double x, double y, int) {
        if (!armed()) return;
        cart->setIndex(kStrapped);
        snap->play();
        strap->x = x;
        strap->y = y;
    };
    // A touch that reaches the cart instead of the seat box missed the monkey, and fails the first
    // step at once.
    cart->onTouchDown = [=](double x, double y, int) {
        if (armed()) q->decide(q->failState, x, y, label1);
    };

    q->setRun({.publishHooks =
                   [] {
                       // Starts with empty hooks, since no touch counts during the rise;
                       // initialState and payAttentionState set their own later.
                       testMgr.setPass();
                       testMgr.setFail();
                   },
               .singleFinger = true,
               .start =
                   [q, wind, creaks] {
                       q->startLoop(wind);
                       q->startThread([creaks] {
                           int last = 1;
                           for (;;) {
                               util::yieldOrRaise();
                               // Draws until the number differs from the last, so no creak plays
                               // twice in a row. The first is always creak 1; after it comes 2 or
                               // 3.
                               int next = last;
                               while (next == last)
                                   next = util::randomInt(1, 3);
                               creaks[std::size_t(last - 1)]->play();
                               util::waitSeconds(util::randomFloat(2, 3.5));
                               last = next;
                           }
                       });
                   }});
}

} // namespace question16

} // namespace nimbo
