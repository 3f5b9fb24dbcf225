// A job log to refuse: its database file has damaged pages while its write-ahead
// file, kept beside it, holds its newest jobs, committed. For the tests of the log
// and of the front ends that a refused log is left as it is.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "joblog/JobLog.h"
#include "tests/support/SampleRecord.h"

namespace serial_engraver::joblog {

// The sample record of the one plate n.
[[nodiscard]] inline JobRecord OneNumber(int n) {
  JobRecord record = SampleRecord();
  record.first_serial = std::to_string(n);
  record.last_serial = record.first_serial;
  record.plate_count = 1;
  return record;
}

// A log whose database file has damaged pages while its write-ahead file holds
// the newest jobs, committed: that file may be their only copy.
inline void MakeDamagedLogWithJobsInItsWriteAheadFile(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  {
    auto log = JobLog::Open(path, Creation::IfMissing);
    for (int i = 0; i < 300; ++i) {
      (void)log->Add(OneNumber(i));
    }
  }
  // Everything so far into the database file; the write-ahead file kept, emptied.
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  int keep = 1;
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
  sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  {
    auto log = JobLog::Open(path, Creation::IfMissing);
    for (int i = 1000; i < 1005; ++i) {
      (void)log->Add(OneNumber(i));
    }
  }
  // The last full check more than a day ago, so that the next open reads every page.
  db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
  sqlite3_exec(db, "UPDATE log_checks SET checked_at = '2026-01-01T00:00:00Z'", nullptr, nullptr,
               nullptr);
  sqlite3_close(db);
  // Two pages of the database file overwritten that the write-ahead file has no
  // newer copy of (its frames: a 32-byte header, then a 24-byte header, whose first
  // four bytes are the page number, and the page).
  constexpr std::size_t kPage = 4096;
  std::ifstream wal(path.string() + "-wal", std::ios::binary);
  const std::string frames((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
  std::set<std::size_t> in_wal;
  for (std::size_t at = 32; at + 24 + kPage <= frames.size(); at += 24 + kPage) {
    std::size_t page = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      page = page * 256 + static_cast<unsigned char>(frames[at + i]);
    }
    in_wal.insert(page);
  }
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  int damaged = 0;
  for (std::size_t page = 3; damaged < 2 && page * kPage <= fs::file_size(path); ++page) {
    if (in_wal.count(page) == 0) {
      file.seekp(static_cast<std::streamoff>((page - 1) * kPage));
      for (std::size_t i = 0; i < kPage; ++i) {
        file.put('\x5A');
      }
      ++damaged;
    }
  }
}

}  // namespace serial_engraver::joblog
