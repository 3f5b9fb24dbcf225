/* The least a one-plate logged job must do, as a plain C program linking only
 * SQLite and libcrypto: open a job log, add one job in a transaction, write a
 * small program beside its target, sync it, put it in place, sync the folder,
 * and hash its bytes. scripts/bench times a real one-plate job against it: the
 * difference is what the program pays at start-up beyond the libraries it needs.
 *
 * Usage: OnePlateYardstick LOG.sqlite PROGRAM.gc */
#include <fcntl.h>
#include <libgen.h>
#include <openssl/evp.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int Fail(const char* what) {
  fprintf(stderr, "OnePlateYardstick: %s\n", what);
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    return Fail("usage: OnePlateYardstick LOG.sqlite PROGRAM.gc");
  }
  static const char kProgram[] =
      "G20 G17 G90 G94\nG90 G53 G0 Z0\nG90 G0 X0 Y0 F10\nG0 Z.050\nG1 Z-.002\nG0 Z.050\nM2\n";

  sqlite3* db = NULL;
  if (sqlite3_open(argv[1], &db) != SQLITE_OK ||
      sqlite3_exec(db,
                   "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                   "CREATE TABLE IF NOT EXISTS jobs (id INTEGER PRIMARY KEY, time TEXT,"
                   " first_serial TEXT, sha256 TEXT);",
                   NULL, NULL, NULL) != SQLITE_OK) {
    return Fail(sqlite3_errmsg(db));
  }

  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(kProgram, sizeof kProgram - 1, digest, &length, EVP_sha256(), NULL);
  char hex[2 * EVP_MAX_MD_SIZE + 1];
  for (unsigned int i = 0; i < length; ++i) {
    snprintf(hex + 2 * i, 3, "%02x", digest[i]);
  }

  char temporary[4096];
  snprintf(temporary, sizeof temporary, "%s.tmp", argv[2]);
  const int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || write(fd, kProgram, sizeof kProgram - 1) != (ssize_t)(sizeof kProgram - 1) ||
      fsync(fd) != 0 || close(fd) != 0 || rename(temporary, argv[2]) != 0) {
    return Fail("the program could not be written");
  }
  char folder_path[4096];
  snprintf(folder_path, sizeof folder_path, "%s", argv[2]);
  const int folder = open(dirname(folder_path), O_RDONLY | O_DIRECTORY);
  if (folder < 0 || fsync(folder) != 0 || close(folder) != 0) {
    return Fail("the folder could not be synced");
  }

  sqlite3_stmt* insert = NULL;
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", NULL, NULL, NULL) != SQLITE_OK ||
      sqlite3_prepare_v2(db,
                         "INSERT INTO jobs (time, first_serial, sha256)"
                         " VALUES (strftime('%Y-%m-%dT%H:%M:%SZ','now'), '1234', ?)",
                         -1, &insert, NULL) != SQLITE_OK ||
      sqlite3_bind_text(insert, 1, hex, -1, SQLITE_STATIC) != SQLITE_OK ||
      sqlite3_step(insert) != SQLITE_DONE || sqlite3_finalize(insert) != SQLITE_OK ||
      sqlite3_exec(db, "COMMIT", NULL, NULL, NULL) != SQLITE_OK) {
    return Fail(sqlite3_errmsg(db));
  }
  sqlite3_close(db);
  return 0;
}
