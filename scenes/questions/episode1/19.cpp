// Episode 1, scene 5, question 1: the bumper-car doors, in two steps. First
// the player counts the open doors of six jiggling cars; then some of those
// doors shut and the player counts how many of them are now closed.
#include "common/libs/log.h"
#include "common/libs/util.h"
#include "common/objects/anim.h"
#include "common/objects/spriteDeck.h"
#include "objects/metricMgr.h"
#include "objects/sounds.h"
#include "objects/testMgr.h"
#include "scenes/questions/episode1/scene5Draws.h"
#include "scenes/questions/question.h"

#include <algorithm>

namespace nimbo {

namespace question19 {

// Draws a number of open doors and how many of them will shut, then plays two counting steps on
// the same cars and the same four answer numbers. The first state publishes the answers written
// during setup; a right release reports that step and starts the second state, which shuts doors,
// rewrites the numbers and publishes again. Touch handlers, hooks and states share one index of
// the right answer, so the answers must be written before they are published. The jiggling runs in
// threads of its own, started with the run and not by a state.
constexpr const char* kCars = "resources/episode1/BumperCars.fla";
constexpr const char* kStickers = "resources/stickers.fla";
constexpr int kOpenSprite = 1, kShutSprite = 9;
constexpr double ANSWER_SIZE = 65;
constexpr double kCircleY = -245;
constexpr double kCircleX[4] = {-300, -100, 100, 300};
constexpr double kRestScale = 0.8, kPressedScale = 0.9;

// A car's jiggle: the sideways move out and back, each with its length.
struct Jiggle {
    // dx and back are distances, while out and backLength are the times those moves take. In every
    // row the two distances cancel, such as 10 and -10, so a car ends each round where it began; a
    // row that did not add up to zero would make its car creep across the view.
    double dx, out, back, backLength;
};
constexpr Jiggle kJiggles[6] = {
    {10, 0.8, -10, 1.0}, {-10, 1.2, 10, 1.0}, {10, 1.0, -10, 0.8},
    {-10, 1.0, 10, 1.2}, {10, 0.8, -10, 1.0}, {-10, 1.2, 10, 1.2},
};

NIMBO_SCRIPT_FILES("scenes/questions/episode1/19",
                   {"resources/episode1/CarnivalBrBlur.png", kCars, kStickers});
NIMBO_SCRIPT("scenes/questions/episode1/19") {
    std::string label1 = metricMgr.getLabel(1, 5, 1, 1);
    std::string label2 = metricMgr.getLabel(1, 5, 1, 2);
    auto q = Question::make(sandbox, label1);
    auto touch = q->addSound(SOUND_STANDARDTOUCH);
    auto doorShut = q->addSound(SOUND_DOOR_SHUT);

    q->addBackground("resources/episode1/CarnivalBrBlur.png");
    auto text = q->addQuestionText("How many of the bumper car doors are open?");

    auto& random = util::random();
    int amtOfDoorsOpen = util::randomInt(3, 5);
    // At least one door shuts, so the second answer is never zero, and at most all the open ones
    // do: with 4 open, between 1 and 4.
    int amtOfDoorsToClose = util::randomInt(1, amtOfDoorsOpen);
    std::vector<bool> doors = scene5::doorFlags(amtOfDoorsOpen, random);

    auto carDeck = loadSpriteDeck(*q->context, kCars);
    std::vector<std::shared_ptr<Prop>> cars;
    for (int k = 0; k < 6; ++k) {
        auto car = newProp(q->context);
        car->setDeck(carDeck);
        car->setIndex(doors[std::size_t(k)] ? kOpenSprite : kShutSprite);
        car->setLoc(-300 + 300 * (k % 3), k < 3 ? 130 : -70);
        car->setLayer(q->layer);
        cars.push_back(car);
    }
    auto closing = newAnim(q->context);
    // Runs from the open sprite to the shut one, so a car that has played it looks like those that
    // were shut from the start.
    closing->load(kCars, 1, 9);

    // The answers: the numbers carry the hooks, widened on every side, and
    // scale their circles.
    auto stickers = loadSpriteDeck(*q->context, kStickers);
    std::vector<std::shared_ptr<Prop>> circles;
    std::vector<std::shared_ptr<Textbox>> numbers;
    for (int i = 0; i < 4; ++i) {
        auto circle = newProp(q->context);
        circle->setDeck(stickers);
        circle->setIndex(8);
        circle->setLoc(kCircleX[i], kCircleY);
        circle->setScl(kRestScale, kRestScale);
        circle->setLayer(q->layer);
        auto number = q->addText("", 20, kCircleX[i], kCircleY, ANSWER_SIZE, ANSWER_SIZE);
        number->setColor(0, 0, 0, 1);
        number->setPriority(circle->getPriority() + 1);
        number->setHitPadding(30);
        circles.push_back(circle);
        numbers.push_back(number);
    }
    // Shared and not copied, because the second state changes it after the handlers and hooks have
    // captured it.
    auto rightIndex = std::make_shared<int>(0);
    auto firstStepPassed = std::make_shared<bool>(false);
    // Needs four answers with the right one among them; without a match the index would keep its
    // former value. With answers 3, 5, 4, 6 and 4 as the right one, it becomes 2.
    auto writeAnswers = [numbers, rightIndex](const std::vector<int>& answers, int right) {
        for (std::size_t i = 0; i < 4; ++i) {
            numbers[i]->setString(std::to_string(answers[i]));
            if (answers[i] == right) *rightIndex = int(i);
        }
    };
    // Reads the index at the time of the call. It lies between 0 and 3, which leaves exactly the
    // three wrong numbers that setFail is given.
    auto publish = [numbers, rightIndex] {
        std::vector<std::shared_ptr<Textbox>> wrong;
        for (int i = 0; i < 4; ++i)
            if (i != *rightIndex) wrong.push_back(numbers[std::size_t(i)]);
        testMgr.setPass(numbers[std::size_t(*rightIndex)]);
        testMgr.setFail(wrong[0], wrong[1], wrong[2]);
    };

    std::vector<int> answers = scene5::countAnswers(amtOfDoorsOpen);
    scene5::shuffle(answers, random);
    writeAnswers(answers, amtOfDoorsOpen);
    print("amtOfDoorsOpen" + std::to_string(amtOfDoorsOpen));
    print("rightAnswerIndex" + std::to_string(*rightIndex + 1));

    q->makeFailState();
    q->makeWinState(0);
    q->initialState = q->addState([publish](const ScriptArgs&) { publish(); });
    // The generator is captured by reference so that these draws carry on its sequence; the counts
    // and door flags are copies, still as drawn at setup.
    auto secondState = q->addState([=, &random](const ScriptArgs&) {
        doorShut->play();
        text->setString("How many of those doors are closed now?");
        int stillOpen = amtOfDoorsOpen - amtOfDoorsToClose;
        std::vector<int> closed = scene5::closedAnswers(amtOfDoorsOpen, amtOfDoorsToClose);
        scene5::shuffle(closed, random);
        // Only doors that shut in this step count: with 5 open and 2 closing, three of the six
        // cars end up shut, yet the right answer is 2.
        writeAnswers(closed, amtOfDoorsToClose);
        print("amtOfDoorsToClose: " + std::to_string(amtOfDoorsToClose));
        print("rightAnswerIndex: " + std::to_string(*rightIndex + 1));
        std::vector<int> openCars;
        for (int k = 0; k < 6; ++k)
            if (doors[std::size_t(k)]) openCars.push_back(k);
        scene5::shuffle(openCars, random);
        // Strikes the doors that stay open from the list, so that the rest are the ones to shut: 5
        // open and 2 to close gives stillOpen 3 and leaves two cars. Since stillOpen is below the
        // number of open doors, the list has an entry left at every erase.
        for (int n = 0; n < stillOpen; ++n)
            openCars.erase(openCars.begin() + util::randomInt(0, int(openCars.size()) - 1));
        for (int k : openCars)
            playAnim(*cars[std::size_t(k)], closing, false, 0.45);
        publish();
    });

    for (std::size_t i = 0; i < 4; ++i) {
        auto circle = circles[i];
        auto number = numbers[i];
        int index = int(i);
        number->onTouchDown = [touch, circle](double, double, int) {
            touch->play();
            circle->setScl(kPressedScale, kPressedScale);
        };
        number->onTouchUp = [q, circle, index, rightIndex, firstStepPassed, secondState, label1,
                             label2](double x, double y, int) {
            circle->setScl(kRestScale, kRestScale);
            bool right = index == *rightIndex;
            auto state = q->fsm->getState();
            if (state == q->initialState && !*firstStepPassed) {
                if (!right) return q->decide(q->failState, x, y, label1);
                // Reported once: a second release before the machine takes
                // the next step must not report the step again.
                *firstStepPassed = true;
                Question::passStep(Decision{label1, x, y});
                q->fsm->start(secondState);
            } else if (state == secondState) {
                // Passes label2 explicitly, as the question itself was made with label1.
                q->decide(right ? q->winState : q->failState, x, y, label2);
            }
        };
    }

    q->setRun({.singleFinger = true, .start = [q, cars] {
                   for (std::size_t k = 0; k < cars.size(); ++k) {
                       auto car = cars[k];
                       Jiggle j = kJiggles[k];
                       // The car and its row are copied into the lambda, since the thread runs on
                       // after this loop has ended.
                       q->startThread([car, j] {
                           for (;;) {
                               util::wait();
                               // Each move is waited for, so the way back starts only once the way
                               // out is over. Car 0 takes 0.8 and 1.0, car 1 takes 1.2 and 1.0,
                               // which lets neighbours fall out of step.
                               util::wait(car->moveLoc(j.dx, 0, j.out));
                               util::wait(car->moveLoc(j.back, 0, j.backLength));
                           }
                       });
                   }
               }});
}

} // namespace question19

} // namespace nimbo
