/*
 * Runs actions frame by frame. Starting one appends an entry stamped with its run number, and the
 * manager steps only entries whose number still matches, then prunes the rest.
 */
#include "engine/action.h"

#include "engine/loop.h"

#include <algorithm>

namespace engine {

void Action::start() {
    mActive = true;
    mDone = false;
    // After a restart the entry from run 1 no longer matches run 2, so the action is not stepped
    // twice in a frame.
    ++mRun;
    onStart();
    ActionManager::instance().mEntries.push_back({shared_from_this(), mRun});
}

void Action::stop() {
    if (mActive) finish();
}

void Action::finish() {
    mActive = false;
    mDone = true;
    if (mOnStop) {
        auto listener = mOnStop; // may replace itself
        listener();
    }
}

ActionManager& ActionManager::instance() {
    static ActionManager manager;
    return manager;
}

void ActionManager::update(double dt) {
    std::size_t count = mEntries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The copy also keeps the action alive if its entry is removed during the step.
        Entry e = mEntries[i]; // the list may grow while stepping
        Action& a = *e.action;
        if (!a.mActive || a.mRun != e.run) continue;
        // A step may stop or restart its own action; checking again avoids a second stop call or
        // ending the new run.
        if (a.step(dt) && a.mActive && a.mRun == e.run) a.finish();
    }
    std::erase_if(mEntries,
                  [](const Entry& e) { return !e.action->mActive || e.action->mRun != e.run; });
}

std::size_t ActionManager::running() const {
    return std::count_if(mEntries.begin(), mEntries.end(), [](const Entry& e) {
        return e.action->mActive && e.action->mRun == e.run;
    });
}

void ActionManager::attach(Loop& loop) {
    if (mHook) loop.removeHook(mHook);
    mHook = loop.addHook(Phase::Actions, [this](double dt) { update(dt); });
}

} // namespace engine
