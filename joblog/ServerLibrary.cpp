/*
 * Loads the PostgreSQL client library the first time any of its functions is called, and defines
 * each libpq function this program uses under its own name, so calls go through this file. Each
 * function hands its arguments to the loaded library's function of the same name through FORWARD.
 * When the library could not be loaded, it gives FORWARD's second argument instead: null for
 * functions that make something, nothing for functions that free, and a failing answer for
 * questions about a connection or a result.
 */
#include "joblog/ServerLibrary.h"

#include <libpq-fe.h>

#include <atomic>

#include "joblog/OnDemandLibrary.h"

namespace serial_engraver::joblog {
namespace {

// Set only while the library is first loaded, so ServerLibraryLoaded can be asked without causing
// a load itself.
std::atomic<bool> loaded_flag{false};

const OnDemandLibrary& Library() {
  // A function-local static is set up once, even with several threads, so the file is opened at
  // most once per process, and a failed load is not tried again.
  static const OnDemandLibrary library = [] {
    OnDemandLibrary loading(kServerLibraryFile, "the PostgreSQL client library");
    loaded_flag = loading.loaded();
    return loading;
  }();
  return library;
}

}  // namespace

std::optional<std::string> ServerLibraryProblem() { return Library().Problem(); }

// Reads the flag rather than calling Library(), so it stays false until some libpq call or
// ServerLibraryProblem has caused the load.
bool ServerLibraryLoaded() { return loaded_flag; }

}  // namespace serial_engraver::joblog

using serial_engraver::joblog::Library;

// The stand-ins. Without the library, those that make something make nothing
// (as libpq does when out of memory), those that free do nothing, and those
// asking about a connection or a result answer "bad", which every caller
// already handles; none of the latter can be reached without a connection.
#define FORWARD(name, fallback, ...) SERIAL_ENGRAVER_FORWARD(Library(), name, fallback, __VA_ARGS__)

extern "C" {

PGconn* PQconnectdbParams(const char* const* keywords, const char* const* values,
                          int expand_dbname) {
  FORWARD(PQconnectdbParams, nullptr, keywords, values, expand_dbname);
}

void PQfinish(PGconn* conn) { FORWARD(PQfinish, void(), conn); }

PQconninfoOption* PQconndefaults(void) { FORWARD(PQconndefaults, nullptr); }

PQconninfoOption* PQconninfoParse(const char* conninfo, char** errmsg) {
  // Cleared first so that, when the library is absent, a caller that frees a non-null message
  // finds none to free.
  if (errmsg != nullptr) {
    *errmsg = nullptr;
  }
  FORWARD(PQconninfoParse, nullptr, conninfo, errmsg);
}

void PQconninfoFree(PQconninfoOption* connOptions) {
  FORWARD(PQconninfoFree, void(), connOptions);
}

ConnStatusType PQstatus(const PGconn* conn) {
  // Reads as a failed connection, which callers already handle.
  FORWARD(PQstatus, CONNECTION_BAD, conn);
}

char* PQerrorMessage(const PGconn* conn) { FORWARD(PQerrorMessage, nullptr, conn); }

PQnoticeProcessor PQsetNoticeProcessor(PGconn* conn, PQnoticeProcessor proc, void* arg) {
  FORWARD(PQsetNoticeProcessor, nullptr, conn, proc, arg);
}

PGresult* PQexec(PGconn* conn, const char* query) {
  FORWARD(PQexec, nullptr, conn, query);
}

PGresult* PQexecParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                       const char* const* paramValues, const int* paramLengths,
                       const int* paramFormats, int resultFormat) {
  FORWARD(PQexecParams, nullptr, conn, command, nParams, paramTypes, paramValues,
                          paramLengths, paramFormats, resultFormat);
}

int PQsendQueryParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                      const char* const* paramValues, const int* paramLengths,
                      const int* paramFormats, int resultFormat) {
  FORWARD(PQsendQueryParams, 0, conn, command, nParams, paramTypes, paramValues,
                          paramLengths, paramFormats, resultFormat);
}

int PQsetSingleRowMode(PGconn* conn) { FORWARD(PQsetSingleRowMode, 0, conn); }

PGresult* PQgetResult(PGconn* conn) { FORWARD(PQgetResult, nullptr, conn); }

ExecStatusType PQresultStatus(const PGresult* res) {
  // A missing library makes every result read as a failed statement.
  FORWARD(PQresultStatus, PGRES_FATAL_ERROR, res);
}

char* PQresultErrorMessage(const PGresult* res) {
  FORWARD(PQresultErrorMessage, nullptr, res);
}

char* PQresultErrorField(const PGresult* res, int fieldcode) {
  FORWARD(PQresultErrorField, nullptr, res, fieldcode);
}

int PQntuples(const PGresult* res) { FORWARD(PQntuples, 0, res); }

char* PQcmdTuples(PGresult* res) { FORWARD(PQcmdTuples, nullptr, res); }

char* PQgetvalue(const PGresult* res, int tup_num, int field_num) {
  FORWARD(PQgetvalue, nullptr, res, tup_num, field_num);
}

int PQgetlength(const PGresult* res, int tup_num, int field_num) {
  FORWARD(PQgetlength, 0, res, tup_num, field_num);
}

int PQgetisnull(const PGresult* res, int tup_num, int field_num) {
  // With no library every field reads as null, never as a value.
  FORWARD(PQgetisnull, 1, res, tup_num, field_num);
}

void PQclear(PGresult* res) { FORWARD(PQclear, void(), res); }

void PQfreemem(void* ptr) { FORWARD(PQfreemem, void(), ptr); }

}  // extern "C"
