/*
 * Turns SQLite result codes into DatabaseError exceptions. A Database owns the connection and
 * prepares Statements, which point back to it so that their failures go through its fail(); it
 * must therefore stay in place while they are in use. Parameters are bound before the first
 * step(), and columns are read after a step() that returned true.
 */
#include "engine/database.h"

#include <sqlite3.h>

namespace engine {

Database::Database(const std::string& file, int busyMilliseconds) : mFile(file) {
    int rc =
        sqlite3_open_v2(file.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = mDb ? sqlite3_errmsg(mDb) : sqlite3_errstr(rc);
        // The destructor does not run when a constructor throws, so the handle is closed here,
        // after its message has been copied.
        sqlite3_close(mDb);
        mDb = nullptr;
        throw DatabaseError(file + ": cannot open the database: " + message);
    }
    sqlite3_busy_timeout(mDb, busyMilliseconds);
}

Database::~Database() {
    // With statements still unfinalized, the v2 close waits for the last of them.
    sqlite3_close_v2(mDb);
}

void Database::fail(const std::string& what) const {
    throw DatabaseError(mFile + ": " + what + ": " + sqlite3_errmsg(mDb));
}

Statement Database::prepare(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(mDb, sql.c_str(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        fail("cannot prepare a statement");
    return Statement(*this, stmt);
}

void Database::execute(const std::string& sql) {
    if (sqlite3_exec(mDb, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("a statement failed");
}

Statement::Statement(Statement&& other) noexcept : mDb(other.mDb), mStmt(other.mStmt) {
    // Finalizing null does nothing, so the statement is finalized once.
    other.mStmt = nullptr;
}

Statement::~Statement() {
    sqlite3_finalize(mStmt);
}

Statement& Statement::bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may be a temporary.
    if (sqlite3_bind_text(mStmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        mDb->fail("cannot bind a value");
    return *this;
}

Statement& Statement::bind(int index, std::int64_t number) {
    if (sqlite3_bind_int64(mStmt, index, number) != SQLITE_OK) mDb->fail("cannot bind a value");
    return *this;
}

bool Statement::step() {
    int rc = sqlite3_step(mStmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    mDb->fail("a statement failed");
}

std::string Statement::text(int column) const {
    const unsigned char* value = sqlite3_column_text(mStmt, column);
    // Asked after the text call, which may convert the value and change its size.
    int size = sqlite3_column_bytes(mStmt, column);
    return value ? std::string(reinterpret_cast<const char*>(value), std::size_t(size)) : "";
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(mStmt, column);
}

} // namespace engine
