// Episode 1, scene 5, question 5: the upside-down photo, the episode's last
// question. The screen and the episode timer are shown upside down; the
// player is to touch the photo without turning the device over, which the
// devices read from the level sensor.
#include "common/libs/line.h"
#include "common/libs/util.h"
#include "common/platform/environment.h"
#include "engine/input.h"
#include "objects/globals.h"
#include "objects/metricMgr.h"
#include "objects/sounds.h"
#include "objects/testMgr.h"
#include "objects/timer.h"
#include "scenes/questions/question.h"

#include <cmath>

namespace nimbo {

namespace question23 {

constexpr double FILTER_FACTOR = 0.1;

void flipTimer() {
    if (globals && globals->timer) globals->timer->flip();
}

// The level sensor's x, y and z in the frame the check compares: x and y
// negated on iOS.
engine::LevelReading levelReading() {
    engine::LevelReading r = engine::Input::instance().levelSensor().read();
    if (IOS) {
        r[0] = -r[0];
        r[1] = -r[1];
    }
    return r;
}

NIMBO_SCRIPT_FILES("scenes/questions/episode1/23",
                   {"resources/episode1/CarnivalBrBlur.png",
                    "resources/episode1/Turtles-Polaroid.png", "resources/white-square.png"});
NIMBO_SCRIPT("scenes/questions/episode1/23") {
    auto q = Question::make(sandbox, metricMgr.getLabel(1, 5, 5));
    auto camera = q->addSound(SOUND_CAMERA);

    auto background = q->addBackground("resources/episode1/CarnivalBrBlur.png", 1);
    background->setRot(180);
    auto photo = q->addImage("resources/episode1/Turtles-Polaroid.png", 512, 512);
    photo->setLoc(0, 50);
    photo->setPriority(2);
    auto text = q->addText("Touch the photo without turning it.", 20, 0, -200, 960, 200);
    text->setRot(180);
    text->setPriority(100);
    auto flash = q->addImage("resources/white-square.png", 16, 16);
    flash->setScl(60, 50);
    flash->setPriority(101);

    q->makeFailState({.then = flipTimer});
    q->makeWinState(0);
    q->initialState = q->addState([q, flash, photo, background](const ScriptArgs&) {
        util::wait(flash->seekColor(0, 0, 0, 0, 0.5, Ease::Linear));
        testMgr.setPass(photo);
        testMgr.setFail(background);
        if (!DEVICE) return;
        engine::LevelReading start = levelReading();
        double fx = start[0], fy = start[1];
        for (;;) {
            util::wait();
            engine::LevelReading r = levelReading();
            fx = FILTER_FACTOR * r[0] + (1 - FILTER_FACTOR) * fx;
            fy = FILTER_FACTOR * r[1] + (1 - FILTER_FACTOR) * fy;
            double nx = fx, ny = fy;
            double length = std::hypot(nx, ny);
            if (length != 0) {
                nx /= length;
                ny /= length;
            }
            double direction = line::angle(0, 0, nx, ny);
            double zVal = std::abs(r[2]) / (ANDROID ? 9.5 : 1);
            if (zVal < 0.9 && direction > 90 && direction < 270) return q->failNoCoord();
        }
    });

    photo->onTouchDown = [q, camera](double x, double y, int) {
        camera->play();
        q->win(x, y);
    };
    background->onTouchDown = [q](double x, double y, int) { q->fail(x, y); };

    // Nothing is to be touched until the flash has faded.
    q->setRun({.publishHooks =
                   [] {
                       testMgr.setPass();
                       testMgr.setFail();
                   },
               .startInitialState = false,
               .start =
                   [q, camera] {
                       flipTimer();
                       if (globals && globals->timer) globals->timer->resume();
                       camera->play();
                       q->fsm->start(q->initialState);
                   }});
}

} // namespace question23

} // namespace nimbo
