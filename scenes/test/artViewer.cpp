// The art viewer, a developer screen for looking at exported animation data
// in the running game: it shows one sprite of a data file with the prop at
// the centre of the screen (so stage-laid art stands where it was placed),
// steps through the sprites, plays an animation file's frames, and moves on
// to the next data file under resources/.
//
// Touches: the right half shows the next sprite, the left half the one
// before; the top band goes to the next data file; the bottom band plays the
// animation (animation files only), then each frame range that the questions
// play from it in turn, then stops. Loaded with one argument, a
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
#include <map>
#include <nlohmann/json.hpp>

namespace nimbo {

namespace artViewerScreen {

constexpr double BAND = 80; // height of the top and bottom touch bands

// The frame ranges the questions play from each animation file, in the order
// the bottom band plays them after the whole timeline.
const std::map<std::string, std::vector<std::pair<int, int>>>& playedRanges() {
    static const std::map<std::string, std::vector<std::pair<int, int>>> ranges = {
        {"resources/episode1/AppleStand.fla", {{1, 61}, {63, 122}, {124, 150}, {151, 187}}},
        {"resources/episode1/DropTower.fla", {{5, 80}}},
        {"resources/episode1/RideForLine.fla",
         {{2, 28}, {29, 55}, {58, 194}, {195, 236}, {237, 290}}},
        {"resources/episode1/fishbowl_rotate.fla", {{3, 30}}},
        {"resources/episode1/monkey.fla", {{4, 38}, {42, 55}, {81, 93}}},
        {"resources/episode2/smokepuffs.fla", {{1, 13}, {13, 25}}},
    };
    return ranges;
}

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
        mHelp->setString("left / right: sprite    top: next file    bottom: play, ranges, stop");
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
        mRange = -1;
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
        mRange = -1;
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

    // Whole timeline, then each played range, then stop.
    void togglePlay() {
        if (!mAnimated) return;
        const std::string& file = mFiles[mFile];
        auto found = playedRanges().find(file);
        size_t ranges = found == playedRanges().end() ? 0 : found->second.size();
        if (mAnim->isPlaying() && mRange >= int(ranges)) {
            mRange = -1;
            mAnim->load(file);
            showSprite();
            return;
        }
        ++mRange;
        if (mRange == 0) {
            mAnim->load(file);
            mTitle->setString(file + "   playing all frames, looped");
        } else {
            auto [from, to] = found->second[mRange - 1];
            mAnim->load(file, from, to);
            mTitle->setString(file + "   playing frames " + std::to_string(from) + "-" +
                              std::to_string(to) + ", looped");
        }
        playAnim(*mProp, mAnim, true);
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
    int mRange = -1; // playing: 0 the whole timeline, n the n-th played range
};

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

} // namespace artViewerScreen

} // namespace nimbo
