// The loading screen: "Loading . . ." while the episode flow empties the
// scene context and loads a scene's questions, and at the end of a run. It
// takes every touch that reaches it and does nothing with it; its run returns
// at once and it stays the current screen until another is shown.
#include "common/objects/font.h"
#include "common/objects/navState.h"
#include "common/objects/sandbox.h"
#include "common/objects/textbox.h"

namespace nimbo {

NIMBO_SCRIPT("scenes/menus/menuLoading") {
    auto context = sandbox.getContext();
    auto scene = sandbox.get<std::shared_ptr<NavState>>("scene");
    auto layer = newLayer(context);
    scene->pushLayer(layer);

    auto text = newTextbox(context);
    text->setFont(loadFont(*context, "resources/TOONISH.ttf", 26, std::string(" Loading.")));
    text->setAlignment(engine::Align::Center);
    text->setSize(960, 640);
    text->setLoc(0, -320 + 32);
    text->setColor(1, 1, 1, 1);
    text->setString("Loading . . .");
    text->setLayer(layer);

    scene->onTouchDown = [](double, double, int) {};
    scene->run = [layer](NavState&, const ScriptArgs&) -> std::any { return layer; };
}

} // namespace nimbo
