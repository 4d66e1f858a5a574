// The event store: the table `events` in "apsalar.sqlite3" and its writes.
#include "common/libs/apsalarQueue.h"
#include "common/libs/log.h"
#include "engine/database.h"
#include "engine/device.h"

namespace nimbo::apsalar {

// With an empty documentsDir this is the bare file name, which resolves against the current
// working directory. With "docs" it gives "docs/apsalar.sqlite3".
std::string dbPath() {
    const std::string& documents = engine::device().documentsDir;
    return documents.empty() ? DB_NAME : documents + "/" + DB_NAME;
}

RecordBuilder& RecordBuilder::setColumn(const std::string& column, Value value) {
    mColumns.emplace_back(column, std::move(value));
    return *this;
}

// Builds the column list and the marks in step, so both follow the order of the setColumn calls.
// Setting name and then time on `events` prepares "INSERT INTO events (name, time) VALUES (?, ?)".
void RecordBuilder::insert(engine::Database& db) const {
    // Column names come from the program; every value is a bound parameter.
    std::string columns, marks;
    for (std::size_t i = 0; i < mColumns.size(); ++i) {
        columns += (i ? ", " : "") + mColumns[i].first;
        marks += i ? ", ?" : "?";
    }
    engine::Statement statement =
        db.prepare("INSERT INTO " + mTable + " (" + columns + ") VALUES (" + marks + ")");
    // Parameters count from 1 and mColumns from 0, hence i + 1. The visit picks the bind overload
    // by the type the variant holds, text or integer.
    for (std::size_t i = 0; i < mColumns.size(); ++i)
        std::visit([&](const auto& value) { statement.bind(int(i + 1), value); },
                   mColumns[i].second);
    // Preparing and binding write nothing; the row is inserted by this step.
    statement.step();
}

SqliteTable& SqliteTable::addColumn(const std::string& column, const std::string& type) {
    mColumns.emplace_back(column, type);
    return *this;
}

// IF NOT EXISTS leaves a table already in the file as it is, so a column added to the definition
// later does not reach an existing store.
void SqliteTable::create(engine::Database& db) const {
    std::string columns;
    for (std::size_t i = 0; i < mColumns.size(); ++i)
        columns += (i ? ", " : "") + mColumns[i].first + " " + mColumns[i].second;
    db.execute("CREATE TABLE IF NOT EXISTS " + mName + " (" + columns + ")");
}

SqliteTable newSqliteTable(const std::string& name) {
    return SqliteTable(name);
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
const SqliteTable& eventsTable() {
    static const SqliteTable table = newSqliteTable("events")
                                         .addColumn("name", "TEXT")
                                         .addColumn("data", "TEXT")
                                         .addColumn("time", "INTEGER")
                                         .addColumn("sessionid", "TEXT")
                                         .addColumn("url", "TEXT");
    return table;
}

Json Record::toJson() const {
    return Json{{"rowid", rowid}, {"name", name},           {"data", data},
                {"time", time},   {"sessionid", sessionid}, {"url", url}};
}

bool queueRequest(const std::string& name, std::int64_t time, const std::string& data,
                  const std::string& sessionid, const std::string& url) {
    try {
        // The connection lasts only for this try block and closes on success and failure alike.
        // The table must exist already, as no step here creates it.
        engine::Database db(dbPath());
        eventsTable()
            .addRecord()
            .setColumn("name", name)
            .setColumn("time", time)
            .setColumn("data", data)
            .setColumn("sessionid", sessionid)
            .setColumn("url", url)
            .insert(db);
        return true;
    } catch (const engine::DatabaseError& e) {
        print(std::string("ERROR: apsalar: the request \"") + name +
              "\" was not queued: " + e.what());
        return false;
    }
}

} // namespace nimbo::apsalar
