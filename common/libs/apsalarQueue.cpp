// The send queue: replays the stored rows one request at a time, oldest first,
// and deletes each row once the service has accepted it.
#include "common/libs/apsalarQueue.h"
#include "common/libs/log.h"
#include "common/objects/contextMgr.h"
#include "engine/calendarClock.h"
#include "engine/database.h"
#include "engine/device.h"
#include "engine/web.h"

namespace nimbo::apsalar {

namespace {

// The "c" value of the connection, or nothing when it gives none.
std::optional<std::string> connectionText(engine::Connection connection) {
    switch (connection) {
    case engine::Connection::Wifi:
        return "wifi";
    case engine::Connection::Wwan:
        return "wwan";
    default:
        return std::nullopt;
    }
}

bool accepted(const Json& result) {
    if (!result.is_object()) return false;
    auto status = result.find("status");
    return status != result.end() && status->is_string() && *status == API_STATUS_OK;
}

} // namespace

EventQueue::EventQueue() = default;
EventQueue::~EventQueue() = default;

engine::Database& EventQueue::connection() {
    if (!mConnection) mConnection = std::make_unique<engine::Database>(dbPath());
    return *mConnection;
}

std::int64_t EventQueue::getRecordCount() {
    engine::Database& db = connection();
    mReading.reset();
    engine::Statement count = db.prepare("SELECT COUNT(rowid) FROM events");
    return count.step() ? count.integer(0) : 0;
}

std::optional<Record> EventQueue::fetchNext() {
    engine::Statement next =
        connection().prepare("SELECT rowid, name, data, time, sessionid, url FROM events "
                             "WHERE rowid > ? ORDER BY rowid ASC LIMIT 1");
    next.bind(1, mReading.value_or(0));
    if (!next.step()) return std::nullopt;
    Record r{next.integer(0), next.text(1), next.text(2),
             next.integer(3), next.text(4), next.text(5)};
    mReading = r.rowid;
    return r;
}

void EventQueue::send(std::optional<int> numRecords) {
    log::apsalar("eventQueue:send () called");
    try {
        if (mWaitingForCallback) {
            mNumToSend += numRecords ? *numRecords : getRecordCount();
            return;
        }
        mNumToSend = numRecords ? *numRecords : getRecordCount();
        if (!mReading) {
            connection();
            mReading = 0;
            mActive = true;
        }
        sendNext();
    } catch (const engine::DatabaseError& e) {
        print(std::string("ERROR: apsalar: the queue cannot be sent: ") + e.what());
        stopRun();
        mConnection.reset();
        mActive = false;
        mNumToSend = 0;
    }
}

void EventQueue::sendNext() {
    std::optional<Record> record = fetchNext();
    if (!record) {
        finish();
        return;
    }
    std::optional<std::string> c = connectionText(engine::device().connection);
    if (!c) {
        // The run stops here; the row stays and is the first one the next send tries.
        stopRun();
        if (mFailure) mFailure(record->toJson(), Json(NO_CONNECTION), std::nullopt);
        return;
    }
    record->url += "&c=" + *c;
    if (!record->name.empty() && record->name != "start")
        record->url += "&lag=" + std::to_string(engine::calendarSeconds() - record->time);
    mWaitingForCallback = true;
    mTask = contextMgr.getSystemContext()
                ? contextMgr.getSystemContext()->newRaw<engine::HttpTask>("http task")
                : std::make_shared<engine::HttpTask>();
    mTask->userData = *record;
    // A queue dropped meanwhile (tests) ignores the reply.
    mTask->setCallback([self = weak_from_this(), record = *record](engine::HttpTask& task) {
        if (auto queue = self.lock()) queue->onReply(task, record);
    });
    try {
        mTask->httpGet(record->url);
    } catch (const std::exception& e) {
        mWaitingForCallback = false;
        stopRun();
        print(std::string("ERROR: apsalar: a request could not be issued: ") + e.what());
    }
}

void EventQueue::onReply(engine::HttpTask& task, const Record& record) {
    if (!mActive) return;
    mWaitingForCallback = false;
    Json result = Json::parse(task.getString(), nullptr, false);
    if (result.is_discarded()) result = nullptr;
    if (!accepted(result)) {
        stopRun();
        if (mFailure) mFailure(record.toJson(), result, task.getResponseCode());
        return;
    }
    try {
        engine::Statement remove = connection().prepare("DELETE FROM events WHERE rowid = ?");
        remove.bind(1, record.rowid);
        remove.step();
    } catch (const engine::DatabaseError& e) {
        print(std::string("ERROR: apsalar: an accepted record could not be deleted: ") + e.what());
        stopRun();
        return;
    }
    if (mProgress) mProgress(record.toJson());
    // A counted send of what is left: the reading goes on with the next row.
    if (--mNumToSend > 0)
        send(int(mNumToSend));
    else
        finish();
}

void EventQueue::stopRun() {
    // A run that stops keeps its count and stays active, but its reading goes
    // back to the start: the record that failed is the first one retried,
    // whether the next send comes with a count or without.
    mReading.reset();
}

void EventQueue::finish() {
    if (mFinish) mFinish();
    mReading.reset();
    mConnection.reset();
    mActive = false;
    mNumToSend = 0;
    mWaitingForCallback = false;
}

} // namespace nimbo::apsalar
