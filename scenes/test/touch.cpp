// The developer touch scene: three push buttons over a background that prints
// its touches. The red and the blue button follow the finger; every button
// shares its touches and cancels a release that comes more than 200 units
// from it. Its run only waits.
#include "common/libs/log.h"
#include "common/objects/layer.h"
#include "common/objects/navState.h"
#include "common/objects/prop.h"
#include "common/objects/sandbox.h"
#include "objects/nimboButton.h"

namespace nimbo {

namespace touchScreen {

std::shared_ptr<NimboButton> makeButton(Context& context, const std::shared_ptr<Layer>& layer,
                                        int style, double x, double y, const char* name) {
    auto button = newNimboButton(context);
    button->setStyle(style);
    button->setScl(0.4, 0.4);
    button->setLoc(x, y);
    button->setLayer(layer);
    button->setShareTouch(true);
    button->setCancelRadius(200);
    button->setPriority(10);
    std::string line = std::string(name) + ":onTouchCancel";
    button->onTouchCancel = [line](double, double, int) { print(line); };
    return button;
}

// The button follows the finger: each move shifts it by the finger's movement
// (window y grows downward).
void followFinger(NimboButton& button) {
    button.onTouchDown.override([&button](const auto& super, double x, double y, int i) {
        super(x, y, i);
        button.dragDown(x, y);
    });
    button.onTouchMove.override([&button](const auto& super, double x, double y, int i) {
        super(x, y, i);
        button.dragMove(x, y);
    });
    button.onTouchUp.override([&button](const auto& super, double x, double y, int i) {
        super(x, y, i);
        button.dragUp(x, y);
    });
}

NIMBO_SCRIPT("scenes/test/touch") {
    auto context = sandbox.getContext();
    auto scene = sandbox.get<std::shared_ptr<NavState>>("scene");
    auto layer = newLayer(context);
    scene->pushLayer(layer);

    auto background = newProp(context);
    background->loadTexture("resources/bg.png", 960, 640);
    background->setLayer(layer);
    background->onTouchDown = [](double, double, int) { print("background:onTouchDown"); };
    background->onTouchUp = [](double, double, int) { print("background:onTouchUp"); };

    followFinger(*makeButton(*context, layer, NimboButton::STYLE_RED, 0, 0, "button"));
    followFinger(*makeButton(*context, layer, NimboButton::STYLE_BLUE, -200, -200, "button2"));
    auto green = makeButton(*context, layer, NimboButton::STYLE_GREEN, 200, -200, "button3");
    green->onTouchDown = [](double, double, int) {};
    green->onTouchMove = [](double, double, int) {};
    green->onTouchUp = [](double, double, int) {};

    scene->run = [](NavState& nav, const ScriptArgs&) -> std::any { return nav.waitEvent(); };
}

} // namespace touchScreen

} // namespace nimbo
