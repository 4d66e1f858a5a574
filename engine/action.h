#pragma once
// Actions: changes that run over several frames. Every started action is
// stepped once per frame in the loop's action stage until it finishes or is
// stopped; the handle tells whether it is still running.
#include "engine/histogram.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Loop;

class Action : public std::enable_shared_from_this<Action> {
  public:
    virtual ~Action() = default;

    // Starts (or restarts) the action: it is stepped from the next action stage on.
    void start();
    // Stops it; a stopped action counts as done. Stopping twice does nothing.
    void stop();
    // True from start until it finishes or is stopped.
    bool isActive() const { return mActive; }
    // True once it has finished or been stopped.
    bool isDone() const { return mDone; }
    // The kind of action, for logs.
    virtual std::string className() const = 0;
    std::string getClassName() const { return className(); }
    // Called once when the action finishes or is stopped (replaces the last one).
    void setStopListener(std::function<void()> listener) { mOnStop = std::move(listener); }

  protected:
    // Advances by dt seconds; returns true when the action has finished.
    virtual bool step(double dt) = 0;
    // Resets the action's own state on start.
    virtual void onStart() {}

  private:
    friend class ActionManager;
    void finish();
    bool mActive = false;
    bool mDone = false;
    std::uint64_t mRun = 0; // start count, so a restart drops the stale entry
    std::function<void()> mOnStop;
    Counted mCounted{"action"};
};

// The running actions, stepped in start order.
class ActionManager {
  public:
    static ActionManager& instance();
    // Steps every running action by dt; actions started meanwhile wait for the next call.
    void update(double dt);
    // Hooks update into the loop's action stage (again after a loop reset replaces it).
    void attach(Loop& loop);
    std::size_t running() const;
    // Forgets every action without stopping it (tests).
    void clear() { mEntries.clear(); }

  private:
    friend class Action;
    struct Entry {
        std::shared_ptr<Action> action;
        std::uint64_t run;
    };
    std::vector<Entry> mEntries;
    int mHook = 0;
};

} // namespace engine
