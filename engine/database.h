#pragma once
// A thin layer over SQLite: a connection and its prepared statements, every
// value bound as a parameter. Errors are thrown as DatabaseError with
// SQLite's message and the file's name.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Statement;

// One open connection, in autocommit mode; closed when the object goes.
class Database {
  public:
    // Opens (creating when missing) the database file. A busy database is
    // waited for up to `busyMilliseconds` before a statement fails.
    explicit Database(const std::string& file, int busyMilliseconds = 2000);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Prepares one statement (its text never holds outside values: bind them).
    Statement prepare(const std::string& sql);
    // Runs statements that take no parameters and return no rows.
    void execute(const std::string& sql);
    const std::string& file() const { return mFile; }

  private:
    friend class Statement;
    [[noreturn]] void fail(const std::string& what) const;
    sqlite3* mDb = nullptr;
    std::string mFile;
};

// A prepared statement; finalized when the object goes.
class Statement {
  public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    ~Statement();

    // Binds parameter `index` (from 1).
    Statement& bind(int index, const std::string& text);
    Statement& bind(int index, std::int64_t number);
    // Runs one step: true when a row is ready, false when the statement is done.
    bool step();
    // Columns of the current row (from 0); a NULL reads as "" or 0.
    std::string text(int column) const;
    std::int64_t integer(int column) const;

  private:
    friend class Database;
    Statement(Database& db, sqlite3_stmt* stmt) : mDb(&db), mStmt(stmt) {}
    Database* mDb;
    sqlite3_stmt* mStmt;
};

} // namespace engine
