/*
 * Keeps what was made through one context, finds factories by name and tears it all down.
 * addObject and addAction both end in record, which uses a set of addresses to list each thing
 * once; destroyObjects later stops and destroys the list in the order of recording. Loaded files
 * are cached by key and dropped by destroyResources, after the objects. Stack traces and much of
 * the logging depend on configuration switches.
 */
#include "common/objects/context.h"

#include "common/libs/config.h"
#include "common/objects/contextMgr.h"
#include "common/objects/sandbox.h"
#include "common/platform/environment.h"

#include <algorithm>
#include <execinfo.h>
#include <nlohmann/json.hpp>

namespace nimbo {

namespace {

const std::string kHeavyBar(64, '=');
const std::string kBar(64, '-');
const std::string kHalfBar(32, '-');

const ConfigSwitch kVerboseObjectLogs("ENABLE_RES_LOGS_VERBOSE");
const ConfigSwitch kContextReportSwitch("ENABLE_CONTEXT_REPORT");

bool verbose() {
    return kVerboseObjectLogs();
}

void releaseTraceWarning() {
    log::resv("WARNING: config.ENABLE_RES_LOGS_VERBOSE was true in your RELEASE build. You "
              "should correct this. Skipping traceback print.");
}

// The stack of the code that asked for an object, without the frames of the
// context itself.
std::string stackTrace() {
    void* frames[32];
    int count = backtrace(frames, 32);
    char** names = backtrace_symbols(frames, count);
    std::string trace;
    // Starts at 3 to leave out the innermost frames. backtrace_symbols returns one allocated
    // block, so a single free releases all the names; on failure it returns null and the trace
    // stays empty.
    for (int i = 3; names && i < count; ++i)
        trace += std::string("\t") + names[i] + "\n";
    std::free(names);
    return trace;
}

std::string recordTrace() {
    // Either switch asks for a trace, but a release build gives an empty one, and warns only for
    // the verbose switch.
    if (!verbose() && !kContextReportSwitch()) return {};
    if (RELEASE) {
        if (verbose()) releaseTraceWarning();
        return {};
    }
    return stackTrace();
}

// An object's class label in log lines: "undefined" when it gives none (as a
// destroyed object does).
std::string classLabel(const BaseObject& object) {
    std::string label = object.getClassName();
    return label.empty() ? std::string("undefined") : label;
}

} // namespace

Context::Context(int id, std::vector<std::shared_ptr<const FactoryEntry>> factories) : mId(id) {
    // Later registrations of a name win, as assigning a method again would.
    for (auto& entry : factories)
        mFactories[entry->name] = std::move(entry);
    destroy.override([this](const Op<void()>::Super& super) {
        super();
        destroyObjects();
        destroyResources();
        // These are raw pointers to entries that mFactories keeps alive, so they are cleared
        // before it.
        mRecentFactories = {};
        mFactories.clear();
        mLabel.clear();
    });
}

Context::~Context() = default;

const std::any* Context::findFactory(const std::string& name) const {
    if (destroyed()) throw Error("attempt to call method '" + name + "' (a nil value)");
    // A small cache indexed by the address of the name string, not its text. Two names may share a
    // slot, or an address may be reused, so the text is compared before a hit counts; a miss looks
    // in the map and overwrites the slot.
    const FactoryEntry*& recent =
        mRecentFactories[(reinterpret_cast<std::uintptr_t>(&name) >> 4) % mRecentFactories.size()];
    if (recent && recent->name == name) return &recent->constructor;
    auto found = mFactories.find(name);
    if (found == mFactories.end())
        throw Error("attempt to call method '" + name + "' (a nil value)");
    recent = found->second.get();
    return &recent->constructor;
}

bool Context::hasFactory(const std::string& name) const {
    return !destroyed() && mFactories.count(name) > 0;
}

std::string Context::getLabel() const {
    return mLabel.empty() ? std::to_string(mId) : mLabel;
}

std::string Context::line(const std::string& words) const {
    return "context " + getLabel() + " " + words;
}

std::size_t Context::KeySet::place(const void* key) const {
    // Addresses differ mostly above their alignment; the multiplier spreads them.
    const auto bits = reinterpret_cast<std::uintptr_t>(key) >> 4;
    // The mask works as a remainder only because the slot count is a power of two (64, 128, ...),
    // and it needs a table that isn't empty.
    return (bits * 0x9E3779B97F4A7C15ull >> 20) & (mSlots.size() - 1);
}

bool Context::KeySet::insert(const void* key) {
    // Keeps the table at most half full: the 33rd key makes 66 > 64 and doubles it to 128. Empty
    // slots therefore remain, which is what ends the probing loops here and in contains. Places
    // depend on the size, so the old keys are inserted again.
    if ((mCount + 1) * 2 > mSlots.size()) {
        std::vector<const void*> old(std::max<std::size_t>(64, mSlots.size() * 2), nullptr);
        old.swap(mSlots);
        mCount = 0;
        for (const void* k : old)
            if (k) insert(k);
    }
    // A taken slot sends the probe to the next, wrapping at the end; the first empty one proves
    // the key is new. Emptying a single slot would break such chains, so clear wipes them all at
    // once.
    for (std::size_t i = place(key);; i = (i + 1) & (mSlots.size() - 1)) {
        if (mSlots[i] == key) return false;
        if (!mSlots[i]) {
            mSlots[i] = key;
            ++mCount;
            return true;
        }
    }
}

bool Context::KeySet::contains(const void* key) const {
    if (mSlots.empty()) return false;
    for (std::size_t i = place(key);; i = (i + 1) & (mSlots.size() - 1)) {
        if (mSlots[i] == key) return true;
        if (!mSlots[i]) return false;
    }
}

void Context::KeySet::clear() {
    if (mCount == 0) return;
    std::fill(mSlots.begin(), mSlots.end(), nullptr);
    mCount = 0;
}

void Context::record(Record entry, const void* key) {
    // A second add of the same address stops here, before the costly trace, so one pass doesn't
    // stop and destroy it twice.
    if (!mRecorded.insert(key)) return;
    std::string trace = recordTrace();
    if (!trace.empty()) {
        if (!entry.detail) entry.detail = std::make_unique<RecordDetail>();
        entry.detail->trace = std::move(trace);
    }
    mRecords.push_back(std::move(entry));
}

void Context::addObject(const std::shared_ptr<BaseObject>& object) {
    if (!object) return;
    // Lines of the verbose channel are only built while it is open (objects come by the thousand).
    if (log::resvOpen()) log::resv(line("adding object " + classLabel(*object)));
    // The first context to add an object stays its context.
    if (!object->mContext) object->mContext = this;
    Record entry;
    entry.handle = object;
    entry.object = object.get();
    record(std::move(entry), object.get());
}

void Context::addAction(std::shared_ptr<void> handle, std::function<void()> stop,
                        std::function<void()> destroyFn, const std::string& label) {
    if (!handle) return;
    log::resv(kBar);
    log::resv(line("adding action " + label));
    if (verbose() && !RELEASE) log::resv("created here:\n" + stackTrace());
    log::resv(kBar);
    // Read before the handle is moved into the entry, which leaves it null.
    const void* key = handle.get();
    Record entry;
    entry.handle = std::move(handle);
    entry.detail = std::make_unique<RecordDetail>();
    entry.detail->stop = std::move(stop);
    entry.detail->destroy = std::move(destroyFn);
    entry.detail->label = label;
    record(std::move(entry), key);
}

bool Context::owns(const BaseObject& object) const {
    return mRecorded.contains(&object);
}

void Context::destroyObjects() {
    // Taken out first: destroying may record new objects, or empty this
    // context again, while the list is walked.
    std::vector<Record> records = std::move(mRecords);
    mRecords.clear();
    // From here owns() answers false for the objects about to be destroyed, and one added again
    // meanwhile goes on the new list, which this pass doesn't walk.
    mRecorded.clear();
    const bool chatty = log::resvOpen();
    log::resv();
    log::resv(kHeavyBar);
    log::res(line("destroying objects"));
    log::resv("manifest:");
    if (chatty)
        for (const Record& entry : records) {
            log::resv(kHalfBar);
            log::resv(entry.object ? classLabel(*entry.object) : entry.detail->label);
            if (entry.detail && !entry.detail->trace.empty()) log::resv(entry.detail->trace);
        }
    log::resv(kHeavyBar);
    for (const Record& entry : records) {
        if (chatty) {
            std::string label = entry.object ? classLabel(*entry.object) : entry.detail->label;
            std::string text = entry.object ? entry.object->toString() : label;
            log::resv(kBar);
            log::resv(line("destroying object " + label + " (" + text + ")"));
            log::resv(kBar);
        }
        if (entry.object) {
            entry.object->stop();
            entry.object->destroy();
        } else {
            // Actions have no object pointer, so their detail, which addAction always creates,
            // holds the label and both functions; either function may be empty.
            if (entry.detail->stop) entry.detail->stop();
            if (entry.detail->destroy) entry.detail->destroy();
        }
    }
    // The list's room is kept for the next records (when none came meanwhile).
    records.clear();
    // clear() keeps the capacity, so swapping hands the old room back, but only while the new list
    // is empty: otherwise its records would be lost.
    if (mRecords.empty() && mRecords.capacity() < records.capacity()) mRecords.swap(records);
}

void Context::destroyResources() {
    log::res(line("destroying resources"));
    // The map is already empty when the resources are released at the end of the function; one
    // still held elsewhere lives on.
    std::map<std::string, std::shared_ptr<const void>> resources = std::move(mResources);
    mResources.clear();
}

std::shared_ptr<const Json> Context::doDataFile(const std::string& file) {
    return loadCached<const Json>(dataFileKey(file), "data file", file, [&file] {
        return std::make_shared<const Json>(safe::dofile(file));
    });
}

std::shared_ptr<const ScriptFn> Context::loadScriptFile(const std::string& file) {
    return loadCached<const ScriptFn>("load:" + file, "script file", file,
                                      [&file] { return findScript(file); });
}

std::string Context::fontKey(const std::string& file, double point,
                             const std::optional<std::string>& characters) {
    // An empty set of characters still adds its colon, so its key differs from that of an absent
    // one.
    return file + ":" + toText(point) + (characters ? ":" + *characters : std::string());
}

std::string Context::fontKindLabel(double point, const std::optional<std::string>& characters) {
    return "font:" + toText(point) + (characters ? ":" + *characters : std::string());
}

void Context::logNew(const std::string& classLabel) {
    if (!verbose()) return;
    log::resv(kBar);
    log::res(line("new obj " + classLabel));
    if (RELEASE)
        releaseTraceWarning();
    else
        log::res("created here:\n" + stackTrace());
    log::resv(kBar);
}

void Context::logDestroy(const std::string& classLabel) {
    if (verbose()) log::res(line("destroy obj " + classLabel));
}

bool Context::objectLogsOpen() {
    return verbose();
}

void Context::logNewClass(const std::string& label) {
    if (verbose()) log::res(line("new class " + label));
}

void Context::printLog(const std::string& classLabel, const std::string& message) {
    log::res(line(message + " " + classLabel));
}

void Context::report() {
    print(kHeavyBar);
    print("Report for context id " + std::to_string(mId) + " " + getLabel());
    print("Resources: " + std::to_string(mResources.size()));
    // Counts objects and actions alike, since both are kept as records.
    print("Objects: " + std::to_string(mRecords.size()));
}

} // namespace nimbo
