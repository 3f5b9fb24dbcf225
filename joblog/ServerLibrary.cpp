#include "joblog/ServerLibrary.h"

#include <dlfcn.h>
#include <libpq-fe.h>

#include <atomic>
#include <bit>

namespace serial_engraver::joblog {
namespace {

struct Loaded {
  void* handle = nullptr;
  std::string problem;
};

std::atomic<bool> loaded_flag{false};

const Loaded& Library() {
  static const Loaded library = [] {
    Loaded result;
    // Local: its names stay its own and meet none of this program's.
    result.handle = dlopen(kServerLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (result.handle == nullptr) {
      const char* why = dlerror();
      result.problem = std::string("the PostgreSQL client library ") + kServerLibraryFile +
                       " could not be loaded (" + (why != nullptr ? why : "unknown reason") + ")";
    } else {
      loaded_flag = true;
    }
    return result;
  }();
  return library;
}

// The library's own function of that name, or null when the library is not there.
template <typename Function>
Function Find(const char* name) {
  const Loaded& library = Library();
  if (library.handle == nullptr) {
    return nullptr;
  }
  return std::bit_cast<Function>(dlsym(library.handle, name));
}

}  // namespace

std::optional<std::string> ServerLibraryProblem() {
  const Loaded& library = Library();
  if (library.handle == nullptr) {
    return library.problem;
  }
  return std::nullopt;
}

bool ServerLibraryLoaded() { return loaded_flag; }

}  // namespace serial_engraver::joblog

using serial_engraver::joblog::Find;

// The stand-ins. Without the library, those that make something make nothing
// (as libpq does when out of memory), those that free do nothing, and those
// asking about a connection or a result answer "bad", which every caller
// already handles; none of the latter can be reached without a connection.
#define SERIAL_ENGRAVER_FORWARD(name, fallback, ...)                  \
  if (auto* real = Find<decltype(&::name)>(#name); real != nullptr) { \
    return real(__VA_ARGS__);                                         \
  }                                                                   \
  return fallback

extern "C" {

PGconn* PQconnectdbParams(const char* const* keywords, const char* const* values,
                          int expand_dbname) {
  SERIAL_ENGRAVER_FORWARD(PQconnectdbParams, nullptr, keywords, values, expand_dbname);
}

void PQfinish(PGconn* conn) { SERIAL_ENGRAVER_FORWARD(PQfinish, void(), conn); }

PQconninfoOption* PQconndefaults(void) { SERIAL_ENGRAVER_FORWARD(PQconndefaults, nullptr); }

PQconninfoOption* PQconninfoParse(const char* conninfo, char** errmsg) {
  if (errmsg != nullptr) {
    *errmsg = nullptr;
  }
  SERIAL_ENGRAVER_FORWARD(PQconninfoParse, nullptr, conninfo, errmsg);
}

void PQconninfoFree(PQconninfoOption* connOptions) {
  SERIAL_ENGRAVER_FORWARD(PQconninfoFree, void(), connOptions);
}

ConnStatusType PQstatus(const PGconn* conn) {
  SERIAL_ENGRAVER_FORWARD(PQstatus, CONNECTION_BAD, conn);
}

char* PQerrorMessage(const PGconn* conn) { SERIAL_ENGRAVER_FORWARD(PQerrorMessage, nullptr, conn); }

PQnoticeProcessor PQsetNoticeProcessor(PGconn* conn, PQnoticeProcessor proc, void* arg) {
  SERIAL_ENGRAVER_FORWARD(PQsetNoticeProcessor, nullptr, conn, proc, arg);
}

PGresult* PQexec(PGconn* conn, const char* query) {
  SERIAL_ENGRAVER_FORWARD(PQexec, nullptr, conn, query);
}

PGresult* PQexecParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                       const char* const* paramValues, const int* paramLengths,
                       const int* paramFormats, int resultFormat) {
  SERIAL_ENGRAVER_FORWARD(PQexecParams, nullptr, conn, command, nParams, paramTypes, paramValues,
                          paramLengths, paramFormats, resultFormat);
}

int PQsendQueryParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                      const char* const* paramValues, const int* paramLengths,
                      const int* paramFormats, int resultFormat) {
  SERIAL_ENGRAVER_FORWARD(PQsendQueryParams, 0, conn, command, nParams, paramTypes, paramValues,
                          paramLengths, paramFormats, resultFormat);
}

int PQsetSingleRowMode(PGconn* conn) { SERIAL_ENGRAVER_FORWARD(PQsetSingleRowMode, 0, conn); }

PGresult* PQgetResult(PGconn* conn) { SERIAL_ENGRAVER_FORWARD(PQgetResult, nullptr, conn); }

ExecStatusType PQresultStatus(const PGresult* res) {
  SERIAL_ENGRAVER_FORWARD(PQresultStatus, PGRES_FATAL_ERROR, res);
}

char* PQresultErrorMessage(const PGresult* res) {
  SERIAL_ENGRAVER_FORWARD(PQresultErrorMessage, nullptr, res);
}

char* PQresultErrorField(const PGresult* res, int fieldcode) {
  SERIAL_ENGRAVER_FORWARD(PQresultErrorField, nullptr, res, fieldcode);
}

int PQntuples(const PGresult* res) { SERIAL_ENGRAVER_FORWARD(PQntuples, 0, res); }

char* PQcmdTuples(PGresult* res) { SERIAL_ENGRAVER_FORWARD(PQcmdTuples, nullptr, res); }

char* PQgetvalue(const PGresult* res, int tup_num, int field_num) {
  SERIAL_ENGRAVER_FORWARD(PQgetvalue, nullptr, res, tup_num, field_num);
}

int PQgetlength(const PGresult* res, int tup_num, int field_num) {
  SERIAL_ENGRAVER_FORWARD(PQgetlength, 0, res, tup_num, field_num);
}

int PQgetisnull(const PGresult* res, int tup_num, int field_num) {
  SERIAL_ENGRAVER_FORWARD(PQgetisnull, 1, res, tup_num, field_num);
}

void PQclear(PGresult* res) { SERIAL_ENGRAVER_FORWARD(PQclear, void(), res); }

void PQfreemem(void* ptr) { SERIAL_ENGRAVER_FORWARD(PQfreemem, void(), ptr); }

}  // extern "C"
