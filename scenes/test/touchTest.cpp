// A developer test screen for touch input: a red square that captures
// touches and a blue band across it that shares them. Every touch a prop
// takes is printed, and so is the Android back key; lifting a finger off the
// square ends the screen.
#include "common/libs/log.h"
#include "common/objects/navState.h"
#include "common/objects/prop.h"
#include "common/objects/sandbox.h"
#include "common/objects/touchMgr.h"
#include "engine/deck.h"

namespace nimbo {

namespace touchTestScreen {

constexpr int EVENT_DONE = 1;

std::shared_ptr<Prop> makeBox(Context& context, const std::shared_ptr<Layer>& layer, double width,
                              double height, engine::Color color) {
    auto deck = std::make_shared<engine::DrawDeck>();
    engine::Rect rect{-width / 2, -height / 2, width / 2, height / 2};
    deck->setRect(rect);
    deck->setCallback([rect, color](engine::Canvas& canvas, int) {
        canvas.setColor(color);
        canvas.fillRect(rect);
    });
    auto box = newProp(context);
    box->setDeck(deck);
    box->setLayer(layer);
    return box;
}

void logTouches(Prop& prop, const std::string& name) {
    auto report = [name](const char* phase) {
        return [name, phase](double x, double y, int index) {
            print("touch test:", name, phase, index, int(x), int(y));
        };
    };
    prop.onTouchDown = report("down");
    prop.onTouchMove = report("move");
    prop.onTouchUp = report("up");
}

NIMBO_SCRIPT("scenes/test/touchTest") {
    auto context = sandbox.getContext();
    auto scene = sandbox.get<std::shared_ptr<NavState>>("scene");
    auto layer = newLayer(context);
    scene->pushLayer(layer);

    auto square = makeBox(*context, layer, 200, 200, {1, 0, 0, 1});
    logTouches(*square, "square");
    square->onTouchUp.override([scene](const auto& super, double x, double y, int index) {
        super(x, y, index);
        scene->setEvent(EVENT_DONE);
    });
    auto band = makeBox(*context, layer, 600, 60, {0, 0, 1, 1});
    band->setPriority(10);
    band->setShareTouch(true);
    logTouches(*band, "band");

    scene->onBackButtonClick = [](NavState&) { print("touch test:", "back"); };
    scene->run = [](NavState& nav, const ScriptArgs&) -> std::any {
        touchMgr.setEnabled(true);
        return nav.waitEvent();
    };
}

} // namespace touchTestScreen

} // namespace nimbo
