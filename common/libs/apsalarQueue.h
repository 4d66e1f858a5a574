#pragma once
// The device client's event store and send queue. Every request is stored,
// signed and complete, as one row of "apsalar.sqlite3" in the documents
// folder; the send queue replays the rows to the service one at a time,
// oldest first, and deletes a row only once the service has accepted it.
#include "common/libs/apsalar.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
class Database;
class HttpTask;
} // namespace engine

namespace nimbo::apsalar {

// The reply status that accepts a record.
inline const std::string API_STATUS_OK = "ok";
// The event store's file name in the documents folder.
inline const std::string DB_NAME = "apsalar.sqlite3";
// What the failure callback gets as its result when the device has no connection.
inline const std::string NO_CONNECTION = "the platform reported no connection";

// The event store's path (DB_PATH): the documents folder, "/" and DB_NAME.
std::string dbPath();

// ---- the store --------------------------------------------------------------

// A row being written: (column, value) pairs in the order they were set,
// written by one insert with every value bound as a parameter.
class RecordBuilder {
  public:
    using Value = std::variant<std::string, std::int64_t>;
    explicit RecordBuilder(std::string table) : mTable(std::move(table)) {}
    // Sets a column's value (a later call for the same column adds it again).
    RecordBuilder& setColumn(const std::string& column, Value value);
    // Inserts the row on the connection.
    void insert(engine::Database& db) const;

  private:
    std::string mTable;
    std::vector<std::pair<std::string, Value>> mColumns;
};

// A table: its name and ordered (column, type) pairs.
class SqliteTable {
  public:
    explicit SqliteTable(std::string name) : mName(std::move(name)) {}
    SqliteTable& addColumn(const std::string& column, const std::string& type);
    // Creates the table when it does not exist yet.
    void create(engine::Database& db) const;
    const std::string& getName() const { return mName; }
    RecordBuilder addRecord() const { return RecordBuilder(mName); }

  private:
    std::string mName;
    std::vector<std::pair<std::string, std::string>> mColumns;
};

SqliteTable newSqliteTable(const std::string& name);
// The table `events`: name TEXT, data TEXT, time INTEGER, sessionid TEXT, url TEXT.
const SqliteTable& eventsTable();

// A row as the send queue reads it.
struct Record {
    std::int64_t rowid = 0;
    std::string name;
    std::string data;
    std::int64_t time = 0;
    std::string sessionid;
    std::string url;
    // The record as a table (for dumps): every field by name.
    Json toJson() const;
};

// Queues one request: a short connection of its own, one insert. A failed
// insert logs an error naming the file; that request is not queued. Returns
// whether the row is stored.
bool queueRequest(const std::string& name, std::int64_t time, const std::string& data,
                  const std::string& sessionid, const std::string& url);

// ---- the send queue ---------------------------------------------------------

// Owned by a shared pointer (getQueue), so a reply can find it.
// The callbacks get the record as a table (Record::toJson). The failure
// callback's result is the decoded reply (null when it was not JSON) or,
// without a connection, NO_CONNECTION; its response code is absent then, and
// 0 for a request that got no reply (a time-out, a dropped connection).
class EventQueue : public Queue, public std::enable_shared_from_this<EventQueue> {
  public:
    EventQueue();
    ~EventQueue();

    // Starts or extends a run that sends up to `numRecords` stored records;
    // without a count, as many as the store holds now. Results arrive through
    // the callbacks; at most one request is ever in flight.
    void send(std::optional<int> numRecords = std::nullopt) override;
    // The number of stored rows. Closes the run's reading: the next record
    // fetched is the lowest one stored.
    std::int64_t getRecordCount();
    // How many records the current run is still to send (0 when idle).
    std::int64_t getSendsRemaining() const { return mNumToSend; }

    bool waitingForCallback() const { return mWaitingForCallback; }
    bool active() const { return mActive; }

  private:
    engine::Database& connection();
    std::optional<Record> fetchNext();
    void sendNext();
    void onReply(engine::HttpTask& task, const Record& record);
    void finish();
    void stopRun();

    std::int64_t mNumToSend = 0;
    bool mWaitingForCallback = false;
    bool mActive = false;
    std::unique_ptr<engine::Database> mConnection;
    // The reading over the table in rowid order, as the last rowid it gave:
    // each fetch reads the lowest stored row after it, so no statement stays
    // open between frames and a request queued meanwhile never meets a lock.
    std::optional<std::int64_t> mReading;
    std::shared_ptr<engine::HttpTask> mTask; // the request in flight
};

// The send queue of the run, made by the first call.
std::shared_ptr<EventQueue> getQueue();

} // namespace nimbo::apsalar
