/*
 * Loads SQLite only when needed, and defines each sqlite3_ function the program calls as a
 * forwarder to the loaded library. When the library is absent, each forwarder returns a fixed
 * failure value. SqliteLibraryProblem lets a caller learn why the library is missing before
 * opening a log. Functions that write an out pointer clear it first, so a failed forward leaves it
 * null.
 */
#include "joblog/SqliteLibrary.h"

#include <sqlite3.h>

#include <cstdarg>

#include "joblog/OnDemandLibrary.h"

namespace serial_engraver::joblog {
namespace {

const OnDemandLibrary& Library() {
  // A function-local static is built on the first call only, and its start-up is thread-safe under
  // C++11 rules.
  static const OnDemandLibrary library(kSqliteLibraryFile, "the SQLite library");
  return library;
}

}  // namespace

std::optional<std::string> SqliteLibraryProblem() { return Library().Problem(); }

}  // namespace serial_engraver::joblog

using serial_engraver::joblog::Library;

// The stand-ins. A log is opened only after SqliteLibraryProblem() said SQLite
// is there, so without it none but the first can be reached; each answers as
// SQLite does when it cannot go on (SQLITE_CANTOPEN, SQLITE_MISUSE, no row).
#define FORWARD(name, fallback, ...) SERIAL_ENGRAVER_FORWARD(Library(), name, fallback, __VA_ARGS__)

extern "C" {

// Clearing *db first means a failed load leaves the caller with no handle, alongside
// SQLITE_CANTOPEN.
int sqlite3_open_v2(const char* filename, sqlite3** db, int flags, const char* vfs) {
  if (db != nullptr) {
    *db = nullptr;
  }
  FORWARD(sqlite3_open_v2, SQLITE_CANTOPEN, filename, db, flags, vfs);
}

// Closing reports success when nothing could have been opened.
int sqlite3_close_v2(sqlite3* db) { FORWARD(sqlite3_close_v2, SQLITE_OK, db); }

int sqlite3_extended_result_codes(sqlite3* db, int on) {
  FORWARD(sqlite3_extended_result_codes, SQLITE_MISUSE, db, on);
}

// SQLite's own is variadic: the one setting this program makes takes an int and
// an int* for the setting's value as it was.
int sqlite3_db_config(sqlite3* db, int op, ...) {
  // The variadic arguments are read here as one int and one int*, and passed on as fixed
  // arguments.
  va_list args;
  va_start(args, op);
  const int value = va_arg(args, int);
  int* was = va_arg(args, int*);
  va_end(args);
  FORWARD(sqlite3_db_config, SQLITE_MISUSE, db, op, value, was);
}

int sqlite3_busy_handler(sqlite3* db, int (*handler)(void*, int), void* context) {
  FORWARD(sqlite3_busy_handler, SQLITE_MISUSE, db, handler, context);
}

void* sqlite3_wal_hook(sqlite3* db, int (*hook)(void*, sqlite3*, const char*, int),
                       void* context) {
  FORWARD(sqlite3_wal_hook, nullptr, db, hook, context);
}

int sqlite3_wal_checkpoint_v2(sqlite3* db, const char* name, int mode, int* log, int* done) {
  FORWARD(sqlite3_wal_checkpoint_v2, SQLITE_MISUSE, db, name, mode, log, done);
}

int sqlite3_file_control(sqlite3* db, const char* name, int op, void* argument) {
  FORWARD(sqlite3_file_control, SQLITE_MISUSE, db, name, op, argument);
}

sqlite3_vfs* sqlite3_vfs_find(const char* name) { FORWARD(sqlite3_vfs_find, nullptr, name); }

int sqlite3_vfs_register(sqlite3_vfs* vfs, int make_default) {
  FORWARD(sqlite3_vfs_register, SQLITE_MISUSE, vfs, make_default);
}

int sqlite3_exec(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**),
                 void* context, char** error) {
  // The error text pointer is cleared first so a caller never reads an unset pointer.
  if (error != nullptr) {
    *error = nullptr;
  }
  FORWARD(sqlite3_exec, SQLITE_MISUSE, db, sql, callback, context, error);
}

int sqlite3_prepare_v2(sqlite3* db, const char* sql, int bytes, sqlite3_stmt** statement,
                       const char** tail) {
  // The statement is cleared first, as in the open call, so a failed prepare leaves no statement.
  if (statement != nullptr) {
    *statement = nullptr;
  }
  FORWARD(sqlite3_prepare_v2, SQLITE_MISUSE, db, sql, bytes, statement, tail);
}

int sqlite3_bind_text(sqlite3_stmt* statement, int index, const char* text, int bytes,
                      void (*destroy)(void*)) {
  FORWARD(sqlite3_bind_text, SQLITE_MISUSE, statement, index, text, bytes, destroy);
}

int sqlite3_bind_int64(sqlite3_stmt* statement, int index, sqlite3_int64 value) {
  FORWARD(sqlite3_bind_int64, SQLITE_MISUSE, statement, index, value);
}

int sqlite3_bind_null(sqlite3_stmt* statement, int index) {
  FORWARD(sqlite3_bind_null, SQLITE_MISUSE, statement, index);
}

int sqlite3_step(sqlite3_stmt* statement) { FORWARD(sqlite3_step, SQLITE_MISUSE, statement); }

int sqlite3_reset(sqlite3_stmt* statement) { FORWARD(sqlite3_reset, SQLITE_MISUSE, statement); }

int sqlite3_finalize(sqlite3_stmt* statement) {
  // Finalizing reports success, so Statement's destructor goes on quietly without the library.
  FORWARD(sqlite3_finalize, SQLITE_OK, statement);
}

int sqlite3_column_type(sqlite3_stmt* statement, int column) {
  // SQLITE_NULL here makes Statement::IsNull report a null column.
  FORWARD(sqlite3_column_type, SQLITE_NULL, statement, column);
}

const unsigned char* sqlite3_column_text(sqlite3_stmt* statement, int column) {
  FORWARD(sqlite3_column_text, nullptr, statement, column);
}

int sqlite3_column_bytes(sqlite3_stmt* statement, int column) {
  FORWARD(sqlite3_column_bytes, 0, statement, column);
}

sqlite3_int64 sqlite3_column_int64(sqlite3_stmt* statement, int column) {
  FORWARD(sqlite3_column_int64, 0, statement, column);
}

int sqlite3_changes(sqlite3* db) { FORWARD(sqlite3_changes, 0, db); }

const char* sqlite3_errmsg(sqlite3* db) {
  // This message is what ErrorOf places after the path when the library is missing.
  FORWARD(sqlite3_errmsg, "the SQLite library could not be loaded", db);
}

const char* sqlite3_errstr(int code) {
  FORWARD(sqlite3_errstr, "the SQLite library could not be loaded", code);
}

}  // extern "C"
