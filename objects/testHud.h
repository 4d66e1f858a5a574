#pragma once
// The test overlay: marks a running test mode on screen and mirrors the log
// into a small console drawn over the game. Made once, in the global
// context, it replaces the global print at once: every printed line, of any
// channel, passes through it. A mode must be chosen right after creation.
#include "common/libs/log.h"
#include "common/objects/baseObject.h"
#include "common/objects/context.h"
#include "common/objects/layer.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace nimbo {

class Prop;
class Rect;
class Textbox;

class TestHud : public BaseObject, public HasLayers {
  public:
    explicit TestHud(Context& context);

    // The automatic player's look: a band along the bottom, "Test: AI", the
    // start time and a 3-line console; the pointer shown at the centre.
    void setModeAi();
    // The random walk's look: the whole screen backed, "Test: Load Random
    // Walk", "Started: " and the time, a 16-line console; the pointer hidden.
    void setModeLoadRandomWalk();
    // True: only calls whose console line holds "test:" are shown and passed
    // on; every other call is dropped entirely. False (the default): all.
    void setFilterConsole(bool filterConsole) { mFilter = filterConsole; }

    // The pointer that the automatic player glides over the screen.
    std::shared_ptr<Prop> getPointer() const { return mPointer; }
    // The overlay's one layer, for the screen manager's foreground stack.
    std::vector<std::shared_ptr<Layer>> getLayers() const override;
    // The console's kept lines, oldest first.
    const std::deque<std::string>& getConsoleLines() const { return mLines; }
    // What the console shows: each kept line after a line break.
    std::string getConsoleText() const;

    // The overlay's print: the console line is each argument after two
    // spaces, tabs turned into spaces; the arguments go on unchanged to the
    // print it replaced.
    void print(const PrintArgs& args);

    // What newTestHud makes: an overlay whose print is now the global one.
    static std::shared_ptr<TestHud> create(Context& context);

  private:
    // Keeps the last lines of the mode's count and shows them.
    void showConsole();

    std::shared_ptr<Layer> mLayer;
    std::shared_ptr<Rect> mBacking;
    std::shared_ptr<Textbox> mTitle, mStartTime, mConsole;
    std::shared_ptr<Prop> mPointer;
    Context* mContext;
    PrintFunction mReplaced;
    std::deque<std::string> mLines;
    std::size_t mMaxLines = 0;
    bool mFilter = false;
};

inline const FactoryMethod<TestHud> newTestHud{"newTestHud"};

// The overlay of the running test mode (made by the main script), or null.
extern std::shared_ptr<TestHud> testHud;

} // namespace nimbo
