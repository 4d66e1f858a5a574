// The art viewer, a developer screen for looking at exported animation data
// in the running game: it shows one sprite of a data file with the prop at
// the centre of the screen (so stage-laid art stands where it was placed),
// steps through the sprites, plays an animation file's frames, and moves on
// to the next data file under resources/.
//
// Touches: the right half shows the next sprite, the left half the one
// before; the top band goes to the next data file; the bottom band plays or
// stops the animation (animation files only). Loaded with one argument, a
// data file's path, it starts at that file; without, at the first one.
#include "common/libs/flash.h"
#include "common/libs/util.h"
#include "common/objects/anim.h"
#include "common/objects/font.h"
#include "common/objects/layer.h"
#include "common/objects/navMgr.h"
#include "common/objects/rect.h"
#include "common/objects/sandbox.h"
#include "common/objects/spriteDeck.h"
#include "common/objects/textbox.h"
#include "engine/dataFile.h"

#include <algorithm>
#include <filesystem>

namespace nimbo {

namespace {

constexpr double BAND = 80; // height of the top and bottom touch bands

// Every data file under resources/, sorted.
std::vector<std::string> dataFiles() {
    std::vector<std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator("resources", error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->path().extension() == ".fla") files.push_back(it->path().generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

class ArtViewer {
  public:
    ArtViewer(const std::shared_ptr<Context>& context, NavState& scene) : mContext(context) {
        auto layer = newLayer(context);
        scene.pushLayer(layer);
        auto backdrop = newRect(context);
        auto screen = util::getScreenRect();
        backdrop->setBounds(screen[0], screen[1], screen[2], screen[3]);
        backdrop->setColor(0.55, 0.6, 0.68, 1);
        backdrop->setLayer(layer);
        backdrop->handleTouchDown = [this, layer](double x, double y, int) {
            touched(layer->wndToWorld(x, y));
            return NavMgr::TOUCH_CAPTURE;
        };
        mProp = newProp(context);
        mProp->setPriority(1);
        mProp->setLayer(layer);
        mTitle = text(layer, 285, 10);
        mHelp = text(layer, -295, 8);
        mHelp->setString("left / right: sprite    top: next file    bottom: play / stop");
        mFiles = dataFiles();
    }

    void show(const std::string& file) {
        auto found = std::find(mFiles.begin(), mFiles.end(), file);
        mFile = found == mFiles.end() ? 0 : size_t(found - mFiles.begin());
        open();
    }

  private:
    std::shared_ptr<Textbox> text(const std::shared_ptr<Layer>& layer, double y, double point) {
        auto box = newTextbox(mContext);
        box->setFont(loadFont(*mContext, "resources/Menlo.ttc", point));
        box->setSize(940, 50);
        box->setAlignment(engine::Align::Center);
        box->setLoc(0, y);
        box->setPriority(2);
        box->setLayer(layer);
        return box;
    }

    void open() {
        stopAnim(*mProp);
        mDeck.reset();
        mAnimated = false;
        mSprite = 1;
        if (mFiles.empty()) {
            mTitle->setString("no data files under resources/");
            return;
        }
        const std::string& file = mFiles[mFile];
        try {
            mDeck = loadSpriteDeck(*mContext, file);
            if (flash::isAnimation(engine::readDataFile(file))) {
                // One Anim for every file: the context keeps each one made
                // through it until the screen ends.
                if (!mAnim) mAnim = newAnim(mContext);
                mAnim->load(file);
                mAnimated = true;
            }
        } catch (const std::exception& error) {
            mTitle->setString(std::string(error.what()));
            mProp->setDeck(nullptr);
            return;
        }
        showSprite();
    }

    void showSprite() {
        stopAnim(*mProp);
        mProp->setDeck(mDeck);
        mProp->setIndex(mSprite);
        mTitle->setString(mFiles[mFile] + "   sprite " + std::to_string(mSprite) + " of " +
                          std::to_string(mDeck->spriteCount()));
    }

    void touched(engine::Vec2 at) {
        if (mFiles.empty()) return;
        if (at.y > 320 - BAND) {
            mFile = (mFile + 1) % mFiles.size();
            open();
        } else if (at.y < BAND - 320) {
            togglePlay();
        } else if (mDeck) {
            int count = std::max(1, mDeck->spriteCount());
            mSprite = at.x > 0 ? mSprite % count + 1 : (mSprite + count - 2) % count + 1;
            showSprite();
        }
    }

    void togglePlay() {
        if (!mAnimated) return;
        if (mAnim->isPlaying()) {
            showSprite();
            return;
        }
        playAnim(*mProp, mAnim, true);
        mTitle->setString(mFiles[mFile] + "   playing all frames, looped");
    }

    std::shared_ptr<Context> mContext;
    std::shared_ptr<Prop> mProp;
    std::shared_ptr<Textbox> mTitle, mHelp;
    std::shared_ptr<SpriteDeck> mDeck;
    std::shared_ptr<Anim> mAnim;
    bool mAnimated = false; // mAnim holds the file shown
    std::vector<std::string> mFiles;
    size_t mFile = 0;
    int mSprite = 1;
};

} // namespace

NIMBO_SCRIPT("scenes/test/artViewer") {
    auto context = sandbox.getContext();
    auto scene = sandbox.get<std::shared_ptr<NavState>>("scene");
    auto viewer = std::make_shared<ArtViewer>(context, *scene);
    std::string first;
    if (!args.empty())
        if (const auto* file = std::any_cast<std::string>(&args[0])) first = *file;
    viewer->show(first);
    // The screen keeps the viewer; it raises no event, so run never returns.
    // A file given to run (GOTO_SCENE_RUN_ARGS) is shown first.
    scene->run = [viewer](NavState& nav, const ScriptArgs& runArgs) -> std::any {
        if (!runArgs.empty())
            if (const auto* file = std::any_cast<std::string>(&runArgs[0])) viewer->show(*file);
        nav.waitEvent();
        return {};
    };
}

} // namespace nimbo
