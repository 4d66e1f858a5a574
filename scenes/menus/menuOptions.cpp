// The options screen: the sound switch, "More Games", the social-page
// button, the maker's and the engine's logos and the version, over the blue
// sky and drifting clouds. It fades in from white and, when left by its back
// button or the Android back key, fades out to white and ends with
// EVENT_GOTO_MAINMENU.
#include "common/libs/util.h"
#include "common/objects/button.h"
#include "common/objects/font.h"
#include "common/objects/layer.h"
#include "common/objects/navState.h"
#include "common/objects/sandbox.h"
#include "common/objects/sound.h"
#include "common/objects/spriteDeck.h"
#include "common/objects/textbox.h"
#include "common/objects/thread.h"
#include "common/objects/touchMgr.h"
#include "common/platform/environment.h"
#include "engine/device.h"
#include "objects/appStoreButton.h"
#include "objects/clouds.h"
#include "objects/facebookButton.h"
#include "objects/sky.h"
#include "objects/soundButton.h"
#include "objects/sounds.h"

namespace nimbo {

namespace menuOptionsScreen {

// The script builds the screen and leaves one closure, `leave`, that both the back button and the
// Android back key use. Run fades the white cover away, starts the clouds and waits for an event,
// and `leave` raises it after fading the cover in again. The sound, store and social buttons are
// only placed here and bring their own behaviour. The callbacks use raw pointers to the cover, the
// button, the tap sound and the context, so these must outlive the script's own local pointers.
constexpr int EVENT_GOTO_APPSTORE = 1; // defined; the buttons act themselves
constexpr int EVENT_GOTO_FACEBOOK = 2; // defined; the buttons act themselves
constexpr int EVENT_GOTO_MAINMENU = 3;

const char* const FONT = "resources/TOONISH.ttf";

std::shared_ptr<Textbox> makeText(Context& context, const std::shared_ptr<Layer>& layer,
                                  const std::string& text, double point, engine::Align align,
                                  double width, double height, double x, double y) {
    // The rectangle of the text and the size of the box are both set from width and height, so a
    // change to one must be made to the other.
    auto box = newTextbox(context);
    box->setFont(loadFont(context, FONT, point));
    box->setAlignment(align);
    box->textBox().setRect(width, height);
    box->setSize(width, height);
    box->setString(text);
    box->setLoc(x, y);
    box->setLayer(layer);
    return box;
}

std::shared_ptr<Prop> makeImage(Context& context, const std::shared_ptr<Layer>& layer,
                                const std::string& file, double x, double y) {
    auto prop = newProp(context);
    prop->loadTexture(file);
    prop->setLoc(x, y);
    prop->setLayer(layer);
    return prop;
}

// "version X.X" on desktop builds; the app's version on devices.
std::string versionText() {
    return DEVICE ? "version " + engine::device().appVersion : "version X.X";
}

NIMBO_SCRIPT("scenes/menus/menuOptions") {
    auto context = sandbox.getContext();
    auto scene = sandbox.get<std::shared_ptr<NavState>>("scene");
    // Published on the scene, so that whoever shows the screen can compare its result by name.
    scene->setField("EVENT_GOTO_APPSTORE", EVENT_GOTO_APPSTORE);
    scene->setField("EVENT_GOTO_FACEBOOK", EVENT_GOTO_FACEBOOK);
    scene->setField("EVENT_GOTO_MAINMENU", EVENT_GOTO_MAINMENU);

    auto layer = newLayer(context);
    scene->pushLayer(layer);

    auto sky = newBlueSky(context);
    sky->setLayer(layer);
    auto clouds = newClouds(context);
    clouds->setLayer(layer);

    makeImage(*context, layer, "resources/menus/quenlith.png", -210, 230);
    makeImage(*context, layer, "resources/menus/madeWithSDL.png", 340, -250);
    auto version =
        makeText(*context, layer, versionText(), 16, engine::Align::Right, 200, 50, 350, 255);
    version->setColor(0.6, 0.6, 0.6, 1);

    auto sound = newSoundButton(context);
    sound->setScl(1, 1);
    sound->setLoc(-200, 30);
    sound->setLayer(layer);
    auto store = newAppStoreButton(context);
    store->setLoc(200, 30);
    store->setLayer(layer);
    auto social = newFacebookButton(context);
    social->setLoc(0, 30);
    social->setLayer(layer);

    // About 0.82 on the 0 to 1 scale that setColor takes.
    const double grey = 209.0 / 255;
    struct Label {
        const char* text;
        double width, x;
    };
    // Each label has the x of its button, -200, 0 or 200, and stands 110 below it, at -80 against
    // 30. The longest text gets a wider box.
    for (const Label& label :
         {Label{"Sound", 100, -200}, Label{"Facebook", 100, 0}, Label{"More Games", 140, 200}}) {
        auto box = makeText(*context, layer, label.text, 10, engine::Align::Center, label.width, 50,
                            label.x, -80);
        box->setColor(grey, grey, grey, 1);
    }

    auto tap = newSound(context);
    tap->load(SOUND_TURTLE_TAPSHELL);

    auto back = newButton(context);
    back->setDeck(loadSpriteDeck(*context, "resources/menus/buttons.fla"));
    back->setIndex(8);
    back->setCancelRadius(150);
    back->setLoc(-350, -250);
    back->setLayer(layer);

    auto flash = newProp(context);
    flash->loadTexture("resources/white-square.png", 16, 16);
    // 16 by 16 scaled to 960 by 800 covers the screen, and the priority of 100 puts it in front of
    // the rest of the layer. It starts fully white, so nothing shows before run fades it out.
    flash->setScl(60, 50);
    flash->setPriority(100);
    flash->setColor(1, 1, 1, 1);
    flash->setLayer(layer);

    // Weak, because `leave` is stored in the scene's own callback, and a shared pointer there
    // would keep the scene alive for good.
    std::weak_ptr<NavState> weakScene = scene;
    Button* b = back.get();
    Prop* f = flash.get();
    Context* c = context.get();
    // Leaving: the back button at rest and untouchable, a fade to white, then the event.
    auto leave = [b, f, c, weakScene] {
        // Keeps a second release from starting another fade while the first is running.
        b->setTouchEnabled(false);
        b->setIndex(8);
        // The 0.1 second fade is waited for in a thread, so the touch or key callback returns at
        // once. The event comes last, as it ends run and with it the screen.
        newThread(*c)->run([f, weakScene] {
            ActionPtr white = f->seekColor(1, 1, 1, 1, 0.1, engine::Ease::EaseIn);
            util::wait(white);
            if (auto s = weakScene.lock()) s->setEvent(EVENT_GOTO_MAINMENU);
        });
    };
    Sound* t = tap.get();
    back->onTouchDown = [b, t](double, double, int) {
        t->play();
        b->setIndex(9);
    };
    back->onTouchCancelRadiusExit = [b](double, double, int) { b->setIndex(8); };
    back->onTouchCancelRadiusEnter = [b](double, double, int) { b->setIndex(9); };
    // The sprite is not reset here, since `leave` does it for the key as well.
    back->onTouchUp = [leave](double, double, int) { leave(); };
    scene->onBackButtonClick = [leave](NavState&) { leave(); };

    std::shared_ptr<Clouds> drift = clouds;
    scene->run = [f, drift](NavState& nav, const ScriptArgs&) -> std::any {
        touchMgr.setMultiEnabled(false);
        // Not waited for, so the clouds already drift and the buttons can be used during the 0.2
        // seconds of the fade.
        f->seekColor(0, 0, 0, 0, 0.2, engine::Ease::EaseOut);
        drift->play();
        std::optional<int> event = nav.waitEvent();
        drift->stop();
        // Multi-touch is off only while this screen runs, and is put back before the next one.
        touchMgr.setMultiEnabled(true);
        // Returned as a std::optional<int> inside the std::any, so the caller must cast to that
        // type.
        return event;
    };
}

} // namespace menuOptionsScreen

} // namespace nimbo
