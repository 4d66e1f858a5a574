/*
 * Builds an overlay from a backing rectangle, three text boxes and a pointer image, all on one
 * layer, and feeds its console from the global print. create installs a print function that hands
 * each call to print, which queues a line in mLines; showConsole then trims the queue and rewrites
 * the text box. Both mode methods restyle the same objects, so one mode can follow another. Until
 * a mode sets mMaxLines it is 0, and showConsole drops every queued line.
 */
#include "objects/testHud.h"

#include "common/objects/contextMgr.h"
#include "common/objects/font.h"
#include "common/objects/rect.h"
#include "common/objects/textbox.h"
#include "objects/globals.h"

#include <ctime>

namespace nimbo {

std::shared_ptr<TestHud> testHud;

namespace {

constexpr const char* kFont = "resources/Menlo.ttc";
constexpr const char* kPointerImage = "resources/pointer.png";
constexpr double kScreenW = 960, kScreenH = 640;

// The local date and time in the standard date-and-time form.
std::string localTime() {
    // localtime_r fills the caller's own struct, not the shared buffer that localtime uses. The
    // form of "%c" depends on the C locale.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[128];
    std::strftime(text, sizeof text, "%c", &local);
    return text;
}

// A text box of the overlay: its text rectangle, centred on (x, y).
void placeText(Context& context, Textbox& box, double point, engine::Align align, double x,
               double y, double width, double height) {
    box.setFont(loadFont(context, kFont, point));
    box.setAlignment(align);
    box.setSize(width, height);
    box.setLoc(x, y);
}

} // namespace

TestHud::TestHud(Context& context) : mContext(&context) {
    getClassName.override([](const auto&) { return std::string("test hud"); });
    // The base destroy runs first, then the references are dropped. mReplaced is kept, so print
    // can still pass calls on after the overlay is destroyed.
    destroy.override([this](const Op<void()>::Super& super) {
        super();
        mLayer.reset();
        mBacking.reset();
        mTitle = mStartTime = mConsole = nullptr;
        mPointer.reset();
        mLines.clear();
    });
    mLayer = newLayer(context);
    mBacking = newRect(context);
    // The grey of 0.25 is multiplied by the alpha of 0.75, so each colour channel is 0.1875.
    mBacking->setColor(0.25 * 0.75, 0.25 * 0.75, 0.25 * 0.75, 0.75);
    mBacking->setPriority(1);
    mBacking->setLayer(mLayer);
    for (auto* box : {&mTitle, &mStartTime, &mConsole}) {
        *box = newTextbox(context);
        (*box)->setPriority(10);
        (*box)->setLayer(mLayer);
    }
    mPointer = newProp(context);
    mPointer->loadTexture(kPointerImage, 256, 256);
    // The bounds are symmetric about the origin, so setLoc places the middle of the image.
    mPointer->setBounds(-128, -128, 128, 128);
    mPointer->setPriority(20);
    mPointer->setLayer(mLayer);
}

std::vector<std::shared_ptr<Layer>> TestHud::getLayers() const {
    // After destroy the layer is null; an empty list keeps that null away from callers.
    if (!mLayer) return {};
    return {mLayer};
}

void TestHud::setModeAi() {
    if (destroyed()) return;
    mMaxLines = 3;
    // A band across the full width, from 250 units below the centre to the bottom.
    mBacking->setBounds(-kScreenW / 2, -kScreenH / 2, kScreenW / 2, -250);
    // The title box is centred on -322 and 300 wide, so it spans -472 to -172. The console starts
    // at that edge and reaches 428.
    const double left = -kScreenW / 2 + 8 + 300, width = 600;
    placeText(*mContext, *mTitle, 16, engine::Align::Left, -kScreenW / 2 + 158, -268, 300, 36);
    placeText(*mContext, *mStartTime, 8, engine::Align::Left, -kScreenW / 2 + 158, -302, 300, 20);
    placeText(*mContext, *mConsole, 8, engine::Align::Left, left + width / 2, -283, width, 84);
    mTitle->setString("Test: AI");
    mStartTime->setString(localTime());
    mPointer->setLoc(0, 0);
    mPointer->setVisible(true);
    // Applies the new limit at once: coming from the 16-line mode, all but the newest 3 lines are
    // lost.
    showConsole();
    if (globals) globals->loadingTestHud = false;
}

void TestHud::setModeLoadRandomWalk() {
    if (destroyed()) return;
    // Goes straight to the replaced print, so this line skips the filter and the console. It must
    // come before the flag is cleared below; missing globals or an unset flag count as false.
    if (mReplaced)
        mReplaced({"globals.loadingTestHud=",
                   toText(globals && globals->loadingTestHud.value_or(false))});
    mMaxLines = 16;
    mBacking->setBounds(-kScreenW / 2, -kScreenH / 2, kScreenW / 2, kScreenH / 2);
    placeText(*mContext, *mTitle, 24, engine::Align::Center, 0, 290, 900, 36);
    placeText(*mContext, *mStartTime, 16, engine::Align::Center, 0, 252, 900, 26);
    placeText(*mContext, *mConsole, 11, engine::Align::Left, 0, -40, 920, 520);
    mTitle->setString("Test: Load Random Walk");
    mStartTime->setString("Started: " + localTime());
    mPointer->setVisible(false);
    showConsole();
    if (globals) globals->loadingTestHud = false;
}

std::string TestHud::getConsoleText() const {
    std::string text;
    for (const std::string& line : mLines)
        text += "\n" + line;
    return text;
}

void TestHud::showConsole() {
    while (mLines.size() > mMaxLines)
        mLines.pop_front();
    if (mConsole) mConsole->setString(getConsoleText());
}

void TestHud::print(const PrintArgs& args) {
    // The arguments "a<tab>b" and "c" give the line "  a b  c".
    std::string line;
    for (const std::string& arg : args) {
        line += "  ";
        for (char c : arg)
            line += c == '\t' ? ' ' : c;
    }
    if (mFilter && line.find("test:") == std::string::npos) return;
    if (!destroyed()) {
        mLines.push_back(std::move(line));
        showConsole();
    }
    if (mReplaced) mReplaced(args);
}

std::shared_ptr<TestHud> TestHud::create(Context& context) {
    // Set before the overlay is built; the mode methods clear it again, so it stays true until a
    // mode is chosen.
    if (globals) globals->loadingTestHud = true;
    auto hud = std::make_shared<TestHud>(context);
    // The installed function outlives this call, so a shared pointer in it would keep the overlay
    // alive. Once the overlay is gone, lock gives null and calls go to the log instead.
    std::weak_ptr<TestHud> weak = hud;
    hud->mReplaced = setPrintFunction([weak](const PrintArgs& args) {
        if (auto self = weak.lock()) {
            self->print(args);
        } else {
            printToLog(args);
        }
    });
    return hud;
}

NIMBO_MODULE("objects.testHud") {
    contextMgr.registerFactoryMethod(newTestHud, TestHud::create);
}

} // namespace nimbo
