// The serial registry's behaviour, the same for a job log file and for the
// registry on a PostgreSQL server: every case runs against both.
#include "joblog/OpenRegistry.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "joblog/SetupRecord.h"
#include "serial/SerialFormat.h"
#include "serial/SerialTexts.h"
#include "tests/support/SampleRecord.h"
#include "tests/support/ScratchFolderTest.h"
#include "tests/support/TestServer.h"

namespace serial_engraver::joblog {
namespace {

namespace fs = std::filesystem;

enum class Kind { File, Server };

class RegistryBehaviour : public testing_support::ScratchFolderTest,
                          public ::testing::WithParamInterface<Kind> {
 protected:
  // Where this case's registry lives: a new file, or a new database on the test server.
  fs::path Place() {
    if (place_.empty()) {
      if (GetParam() == Kind::File) {
        place_ = folder_ / "jobs.sqlite";
      } else {
        database_ = test_server::FreshTestDatabase();
        place_ = test_server::TestServerUri(database_);
      }
    }
    return place_;
  }

  // Runs sql on the registry's tables as another program would (a database
  // tool): on the file through SQLite alone, on the server as the tables' owner.
  void ChangeAsAnotherProgram(const std::string& sql) {
    if (GetParam() == Kind::File) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open_v2(Place().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
      EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
      sqlite3_close(db);
    } else {
      test_server::RunAsOwner(database_, "SET search_path = serial_engraver; " + sql);
    }
  }

  // Something of another program where the registry would go: a file, or a
  // table in the database.
  void PutSomethingElseThere() {
    if (GetParam() == Kind::File) {
      std::ofstream(Place()) << "another program's notes";
    } else {
      (void)Place();
      test_server::RunAsOwner(database_, "CREATE TABLE invoices (number integer)");
    }
  }

  // True when the registry's place holds nothing of this program: no file, or
  // no registry tables in the database.
  bool NothingMade() {
    if (GetParam() == Kind::File) {
      return !fs::exists(Place()) && !fs::exists(Place().string() + "-wal");
    }
    auto reader = OpenRegistry(Place(), Creation::Never);
    return reader && !reader.value()->exists();
  }

  std::unique_ptr<Registry> Open(Creation creation = Creation::IfMissing) {
    auto opened = OpenRegistry(Place(), creation);
    EXPECT_TRUE(opened) << (opened ? "" : opened.error().detail);
    return opened ? std::move(opened.value()) : nullptr;
  }

 private:
  fs::path place_;
  std::string database_;  // on the test server
};

// A job of plates first..last engraved with format, its number padded to digits.
JobRecord Job(const char* format, int digits, Serial first, Serial last) {
  JobRecord record = SampleRecord();
  record.serial_format = format;
  record.digits = digits;
  record.plate_count = last - first + 1;
  const auto text = [&](Serial n) {
    std::string number = std::to_string(n);
    if (static_cast<int>(number.size()) < digits) {
      number.insert(0, static_cast<std::size_t>(digits) - number.size(), '0');
    }
    std::string engraved = format;
    engraved.replace(engraved.find("{N}"), 3, number);
    return engraved;
  };
  record.first_serial = text(first);
  record.last_serial = text(last);
  return record;
}

TEST_P(RegistryBehaviour, AJobGoesFromReservedToWrittenAndItsTextsStayTaken) {
  auto registry = Open();
  ASSERT_TRUE(registry);
  auto reserved = registry->Reserve(Job("SN-{N}", 6, 1, 10), {}, false);
  ASSERT_TRUE(reserved) << reserved.error().detail;
  ASSERT_GT(reserved->id, 0);
  JobRecord written = Job("SN-{N}", 6, 1, 10);
  written.sha256 = std::string(64, 'b');
  ASSERT_FALSE(registry->Confirm(reserved->id, written));
  auto all = registry->All();
  ASSERT_TRUE(all);
  ASSERT_EQ(all.value().size(), 1U);
  EXPECT_EQ(all.value()[0].state, kWritten);
  EXPECT_EQ(all.value()[0].first_serial, "SN-000001");
  EXPECT_EQ(all.value()[0].sha256, std::string(64, 'b'));
  auto holders = registry->Holding("SN-000007");
  ASSERT_TRUE(holders);
  ASSERT_EQ(holders.value().size(), 1U);
  EXPECT_EQ(holders.value()[0].id, reserved->id);
  EXPECT_TRUE(registry->Holding("SN-000011").value().empty());
  EXPECT_TRUE(registry->Holding("SN-7").value().empty());
}

// Which later jobs a job of SN-{N} 1 to 10, six digits, stops.
struct ClashCase {
  const char* name;
  const char* format;
  int digits;
  Serial first;
  Serial last;
  bool clashes;
};

TEST_P(RegistryBehaviour, TextsClashOnlyWhereTheyWouldBeEngravedTwice) {
  const ClashCase cases[] = {
      {"SameFormatOverlapping", "SN-{N}", 6, 5, 15, true},
      {"SameFormatAfter", "SN-{N}", 6, 11, 20, false},
      {"OtherPrefix", "AB-{N}", 6, 5, 8, false},
      {"LiteralZeroAndFiveDigits", "SN-0{N}", 5, 5, 8, true},
      {"SameNumbersUnpadded", "SN-{N}", 0, 5, 8, false},
      {"UnpaddedReachingSixDigits", "SN-{N}", 0, 1, 1, false},
      {"ASpaceInside", "SN- {N}", 6, 10, 12, true},
      {"ASpaceBeforeTheNumber", "SN -{N}", 6, 1, 1, true},
      {"ATrailingSpaceLoggedBefore", "SN-{N} ", 6, 3, 3, true},
      {"ASpaceInsideOtherwiseOther", "SN- {N}", 6, 11, 12, false},
  };
  for (const ClashCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto registry = Open();
    ASSERT_TRUE(registry);
    if (registry->All().value().empty()) {
      ASSERT_GT(registry->Reserve(Job("SN-{N}", 6, 1, 10), {}, false)->id, 0);
    }
    auto later = registry->Reserve(Job(c.format, c.digits, c.first, c.last), {}, false);
    ASSERT_TRUE(later) << later.error().detail;
    EXPECT_EQ(later->holders.empty(), !c.clashes);
    if (later->id > 0) {
      ASSERT_FALSE(registry->MarkFailed(later->id, "test", kFailed));  // frees it again
    }
  }
}

TEST_P(RegistryBehaviour, TextsAreFoundAsAPersonReadsThem) {
  auto registry = Open();
  ASSERT_TRUE(registry);
  const auto spaced = registry->Reserve(Job("SN {N}", 6, 40, 49), {}, false);
  ASSERT_TRUE(spaced) << spaced.error().detail;
  for (const char* text : {"SN 000042", "SN000042", "S N 0 0 0 0 4 2"}) {
    auto holders = registry->Holding(text);
    ASSERT_TRUE(holders) << holders.error().detail;
    ASSERT_EQ(holders.value().size(), 1U) << text;
    EXPECT_EQ(holders.value()[0].id, spaced->id);
  }
  EXPECT_TRUE(registry->Holding("SN 00042").value().empty()) << "the width still counts";
  const auto plain = registry->Reserve(Job("SN{N}", 6, 49, 50), {}, false);
  ASSERT_TRUE(plain);
  ASSERT_EQ(plain->holders.size(), 1U) << "SN 000049 was engraved";
  EXPECT_EQ(registry->NextSerial(*Job("SN {N}", 6, 1, 1).Texts()).value(),
            std::optional<Serial>(50));
  ASSERT_GT(registry->Reserve(Job("SN{N}", 6, 50, 50), {}, false)->id, 0);
  EXPECT_EQ(registry->NextSerial(*Job("SN {N}", 6, 1, 1).Texts()).value(),
            std::optional<Serial>(51))
      << "SN000050 reads as SN 000050";
}

TEST_P(RegistryBehaviour, RunsDeletedByAnotherProgramAreFoundBeforeTheNextJob) {
  auto registry = Open();
  ASSERT_TRUE(registry);
  const auto first = registry->Reserve(Job("SN-{N}", 6, 1, 6), {}, false);
  ASSERT_TRUE(first.ok() && first->id > 0);
  ASSERT_FALSE(registry->Confirm(first->id, Job("SN-{N}", 6, 1, 6)));
  ChangeAsAnotherProgram("DELETE FROM serial_runs WHERE job_id = 1");
  const auto over = registry->Reserve(Job("SN-0{N}", 5, 5, 5), {}, false);
  ASSERT_FALSE(over.ok()) << "SN-000005 engraved again";
  EXPECT_EQ(over.error().problem, LogProblem::Corrupt) << over.error().detail;
  EXPECT_EQ(registry->All().value().size(), 1U) << "nothing added";
}

// Another program (a file log) or station (a registry on a server) holds the
// lock for taking serials until released.
class HeldLock {
 public:
  HeldLock(Kind kind, const fs::path& place) {
    if (kind == Kind::File) {
      sqlite3_open_v2(place.c_str(), &file_, SQLITE_OPEN_READWRITE, nullptr);
      EXPECT_EQ(sqlite3_exec(file_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    } else {
      server_ = PQconnectdb(place.c_str());
      PQclear(PQexec(server_, "BEGIN"));
      PGresult* taken = PQexec(server_, "SELECT pg_advisory_xact_lock(5147243950211)");
      EXPECT_EQ(PQresultStatus(taken), PGRES_TUPLES_OK);
      PQclear(taken);
    }
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  ~HeldLock() {
    sqlite3_close(file_);  // rolls back
    PQfinish(server_);     // so does the server, freeing the lock
  }

 private:
  sqlite3* file_ = nullptr;
  PGconn* server_ = nullptr;
};

TEST_P(RegistryBehaviour, ALockHeldPastTheWaitIsToldOfThenBusy) {
  ASSERT_TRUE(Open());  // the tables made
  int notices = 0;
  const auto limit = std::chrono::milliseconds(1500);
  auto waiting = OpenRegistry(Place(), Creation::IfMissing, {}, [&notices] { ++notices; }, limit);
  ASSERT_TRUE(waiting) << waiting.error().detail;
  {
    HeldLock held(GetParam(), Place());
    const auto began = std::chrono::steady_clock::now();
    const auto reserved = waiting.value()->Reserve(Job("{N}", 0, 1, 2), {}, false);
    const auto waited = std::chrono::steady_clock::now() - began;
    ASSERT_FALSE(reserved.ok()) << "taken under another's lock";
    EXPECT_EQ(reserved.error().problem, LogProblem::Busy) << reserved.error().detail;
    EXPECT_EQ(notices, 1) << "told once, after a second";
    EXPECT_GE(waited, limit);
    EXPECT_LT(waited, limit + std::chrono::seconds(2));
  }
  const auto after = waiting.value()->Reserve(Job("{N}", 0, 1, 2), {}, false);
  ASSERT_TRUE(after) << after.error().detail;
  EXPECT_GT(after->id, 0);
  EXPECT_EQ(Open()->All().value().size(), 1U) << "nothing added by the refused one";
}

TEST_P(RegistryBehaviour, AFailedJobFreesItsTextsAndAVoidJobKeepsThem) {
  auto registry = Open();
  ASSERT_TRUE(registry);
  const auto failed = registry->Reserve(Job("{N}", 0, 100, 109), {}, false);
  ASSERT_FALSE(registry->MarkFailed(failed->id, "not written: disk full", kFailed));
  const auto again = registry->Reserve(Job("{N}", 0, 105, 105), {}, false);
  ASSERT_GT(again->id, 0) << "a failed job holds nothing";
  ASSERT_TRUE(registry->Void(again->id, "plate scrapped").value());
  EXPECT_FALSE(registry->Void(again->id, "twice").value());
  const auto refused = registry->Reserve(Job("{N}", 0, 105, 105), {}, false);
  ASSERT_EQ(refused->holders.size(), 1U);
  EXPECT_EQ(refused->holders[0].state, kVoid);
  EXPECT_EQ(refused->holders[0].reason, "plate scrapped");
  EXPECT_EQ(registry->NextSerial(*Job("{N}", 0, 1, 1).Texts()).value(),
            std::optional<Serial>(106));
  EXPECT_EQ(registry->NextSerial(*Job("SN-{N}", 6, 1, 1).Texts()).value(), std::nullopt)
      << "no job of that format yet";
}

TEST_P(RegistryBehaviour, AgreedRepeatsAreRecordedAndOthersStillRefused) {
  auto registry = Open();
  ASSERT_TRUE(registry);
  const auto first = registry->Reserve(Job("{N}", 0, 1, 10), {}, false);
  const auto agreed = registry->Reserve(Job("{N}", 0, 5, 6), {first->id}, false);
  ASSERT_TRUE(agreed) << agreed.error().detail;
  EXPECT_GT(agreed->id, 0);
  const auto all_agreed = registry->Reserve(Job("{N}", 0, 1, 10), {}, true);
  ASSERT_TRUE(all_agreed) << all_agreed.error().detail;
  EXPECT_GT(all_agreed->id, 0);
  const auto not_agreed = registry->Reserve(Job("{N}", 0, 6, 6), {first->id}, false);
  ASSERT_TRUE(not_agreed);
  EXPECT_EQ(not_agreed->holders.size(), 2U) << "the repeats hold the serials too";
  EXPECT_EQ(registry->All().value().size(), 3U);
}

TEST_P(RegistryBehaviour, AReaderOfARegistryNotMadeYetSeesNoJobsAndMakesNothing) {
  {
    auto reader = Open(Creation::Never);
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->exists());
    EXPECT_TRUE(reader->All().value().empty());
    EXPECT_TRUE(reader->Holding("1").value().empty());
    EXPECT_EQ(reader->NextSerial(*Job("{N}", 0, 1, 1).Texts()).value(), std::nullopt);
  }
  if (GetParam() == Kind::File) {
    EXPECT_FALSE(fs::exists(Place()));
  }
}

TEST_P(RegistryBehaviour, AWriterOfARegistryNotMadeYetIsRefusedAndMakesNothing) {
  auto opened = OpenRegistry(Place(), Creation::Existing);
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().problem, LogProblem::Missing) << opened.error().detail;
  EXPECT_TRUE(NothingMade());
}

TEST_P(RegistryBehaviour, ARegistryIsMadeOnlyWhereNothingElseIsAndOnce) {
  {
    auto made = Open(Creation::IfMissing);
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->created());
    EXPECT_TRUE(made->exists());
  }
  auto again = Open(Creation::IfMissing);
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->created()) << "a registry that is there is used as it is";
  EXPECT_TRUE(Open(Creation::Existing));
}

TEST_P(RegistryBehaviour, AFileOrDatabaseHoldingSomethingElseIsNeverMadeIntoARegistry) {
  PutSomethingElseThere();
  auto opened = OpenRegistry(Place(), Creation::IfMissing);
  ASSERT_FALSE(opened);
  // A text file reads as no database at all (Corrupt); the database as another program's.
  EXPECT_EQ(opened.error().problem,
            GetParam() == Kind::File ? LogProblem::Corrupt : LogProblem::NotAJobLog)
      << opened.error().detail;
  if (GetParam() == Kind::File) {
    std::ifstream kept(Place());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "another program's notes");
  } else {
    EXPECT_TRUE(NothingMade());
  }
}

TEST_P(RegistryBehaviour, AReleasedReservationFreesItsTextsAndStaysInTheLog) {
  auto registry = Open();
  ASSERT_TRUE(registry);
  const auto stranded = registry->Reserve(Job("SN-{N}", 6, 1, 10), {}, false);
  ASSERT_GT(stranded->id, 0);
  EXPECT_EQ(registry->Reserve(Job("SN-{N}", 6, 5, 5), {}, false)->holders.size(), 1U);
  ASSERT_TRUE(registry->Release(stranded->id, "run stopped before a byte was written").value());
  EXPECT_EQ(registry->StateOf(stranded->id).value(), std::optional<std::string>("released"));
  const auto again = registry->Reserve(Job("SN-{N}", 6, 5, 5), {}, false);
  ASSERT_TRUE(again) << again.error().detail;
  EXPECT_GT(again->id, 0) << "a released job holds nothing";
  EXPECT_TRUE(registry->Holding("SN-000001").value().empty());
  EXPECT_EQ(registry->NextSerial(*Job("SN-{N}", 6, 1, 1).Texts()).value(),
            std::optional<Serial>(6));
  const auto all = registry->All().value();
  ASSERT_EQ(all.size(), 2U);
  EXPECT_EQ(all[0].reason, "run stopped before a byte was written");
}

// Which state changes a job takes, by the state it is in: a job that may have
// been cut is never released, and a second change says what the job is now.
TEST_P(RegistryBehaviour, StateChangesTakeOnlyTheStatesTheyAreFor) {
  auto registry = Open();
  ASSERT_TRUE(registry);
  JobRecord written = Job("{N}", 0, 1, 1);
  const auto reserved = registry->Reserve(written, {}, false);
  ASSERT_FALSE(registry->Confirm(reserved->id, written));
  EXPECT_FALSE(registry->Release(reserved->id, "x").value()) << "a written job is not released";
  ASSERT_TRUE(registry->Void(reserved->id, "bent").value());
  EXPECT_FALSE(registry->Void(reserved->id, "twice").value());
  EXPECT_FALSE(registry->Release(reserved->id, "x").value()) << "a void job is not released";
  EXPECT_EQ(registry->StateOf(reserved->id).value(), std::optional<std::string>("void"));
  const auto failed = registry->Reserve(Job("{N}", 0, 2, 2), {}, false);
  ASSERT_FALSE(registry->MarkFailed(failed->id, "disk full", kFailed));
  EXPECT_FALSE(registry->Void(failed->id, "x").value()) << "a failed job holds nothing to void";
  EXPECT_TRUE(registry->Release(failed->id, "never cut").value());
  EXPECT_FALSE(registry->Release(failed->id, "twice").value());
  EXPECT_EQ(registry->StateOf(999).value(), std::nullopt);
}

// A file name from a Latin-1 folder, a reason cut off in the middle of a
// character: the job goes through and its record names them.
TEST_P(RegistryBehaviour, TextThatIsNotUtf8IsRecordedAndDoesNotStopTheJob) {
  auto registry = Open();
  ASSERT_TRUE(registry);
  JobRecord record = Job("{N}", 0, 1, 2);
  record.output_path = "/jobs/\xE9t\xE9/a.gc";
  const auto reserved = registry->Reserve(record, {}, false);
  ASSERT_TRUE(reserved) << reserved.error().detail;
  ASSERT_GT(reserved->id, 0);
  ASSERT_FALSE(registry->Confirm(reserved->id, record));
  const auto failed = registry->Reserve(Job("{N}", 0, 3, 3), {}, false);
  ASSERT_FALSE(registry->MarkFailed(failed->id, "not written: \xE2\x82", kFailed));
  ASSERT_TRUE(registry->Void(reserved->id, "plate \xFF bent").value());
  const auto all = registry->All().value();
  ASSERT_EQ(all.size(), 2U);
  // The file log keeps the bytes; the server keeps each stray byte as \xNN.
  const bool file = GetParam() == Kind::File;
  EXPECT_EQ(all[0].output_path, file ? record.output_path : "/jobs/\\xE9t\\xE9/a.gc");
  EXPECT_EQ(all[0].reason, file ? "plate \xFF bent" : "plate \\xFF bent");
  EXPECT_EQ(all[1].reason, file ? "not written: \xE2\x82" : "not written: \\xE2\\x82");
}

// Seven plates SN-000123 to SN-000129 in a 3x2 grid with slot 3 skipped: five
// parts a load, the second load partial. Its setup as the pipeline records it.
JobRecord GridJob() {
  JobRecord record = Job("SN-{N}", 6, 123, 129);
  record.fixture = "grid 3x2 pitch 1.5,1.5 rows skip 3";
  record.filled_slots = "1,2,4,5,6";
  record.job_date = "2026-02-03";
  record.code_data = "PN 1234/{YYYY}-{N}";
  record.code_module = ".020";
  record.code_tool = "flat:0.01";
  record.rules = "mil130";
  return record;
}

TEST_P(RegistryBehaviour, AFixtureJobsSetupIsKeptAndEachTextsLoadAndSlotReadBack) {
  auto registry = Open();
  ASSERT_TRUE(registry);
  const auto reserved = registry->Reserve(GridJob(), {}, false);
  ASSERT_TRUE(reserved) << reserved.error().detail;
  ASSERT_FALSE(registry->Confirm(reserved->id, GridJob()));
  const auto all = registry->All();
  ASSERT_TRUE(all) << all.error().detail;
  ASSERT_EQ(all.value().size(), 1U);
  const JobRecord& kept = all.value()[0];
  EXPECT_EQ(kept.fixture, "grid 3x2 pitch 1.5,1.5 rows skip 3");
  EXPECT_EQ(kept.filled_slots, "1,2,4,5,6");
  EXPECT_EQ(kept.job_date, "2026-02-03");
  EXPECT_EQ(kept.code_data + " " + kept.code_module + " " + kept.code_tool,
            "PN 1234/{YYYY}-{N} .020 flat:0.01");
  EXPECT_EQ(kept.rules, "mil130");
  struct Placed {
    const char* text;
    std::int64_t load;
    int slot;
  };
  const Placed expected[] = {{"SN-000123", 1, 1}, {"SN-000124", 1, 2}, {"SN-000125", 1, 4},
                             {"SN-000126", 1, 5}, {"SN-000127", 1, 6}, {"SN-000128", 2, 1},
                             {"SN-000129", 2, 2}};
  for (std::int64_t plate = 1; plate <= 7; ++plate) {
    const Placed& want = expected[plate - 1];
    SCOPED_TRACE(want.text);
    EXPECT_EQ(kept.PlateText(plate), std::optional<std::string>(want.text));
    const auto place = PlaceOfPlate(kept, plate);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->load, want.load);
    EXPECT_EQ(place->slot, want.slot);
  }
}

// Plates of a job of seven made void on their own: the job is `state`, plates
// `before` were made void first, then `plates` are asked for.
struct PlateVoidCase {
  const char* name;
  std::string_view state;
  std::vector<std::int64_t> before;
  std::vector<std::int64_t> plates;
  PlateVoidRefusal refusal;
  std::int64_t refused_plate;
  std::vector<std::int64_t> void_after;
};

TEST_P(RegistryBehaviour, SinglePlatesAreMadeVoidAllOrNoneAndTheirTextsStayTaken) {
  const PlateVoidCase cases[] = {
      {"PlatesOfAWrittenJob", kWritten, {}, {7, 3}, PlateVoidRefusal::None, 0, {3, 7}},
      {"APlateOfAReservedJob", kReserved, {}, {2}, PlateVoidRefusal::None, 0, {2}},
      {"APlateNamedTwiceOnce", kWritten, {}, {4, 4}, PlateVoidRefusal::None, 0, {4}},
      {"MorePlatesBesideOneVoidBefore", kWritten, {1}, {2, 6}, PlateVoidRefusal::None, 0, {1, 2, 6}},
      {"APlatePastTheLastChangesNothing", kWritten, {}, {3, 8}, PlateVoidRefusal::PlateOutside, 8,
       {}},
      {"PlateZeroIsOutside", kWritten, {}, {0}, PlateVoidRefusal::PlateOutside, 0, {}},
      {"APlateVoidBeforeChangesNothing", kWritten, {3}, {5, 3},
       PlateVoidRefusal::PlateVoidAlready, 3, {3}},
      {"APlateOfAVoidJob", kVoid, {}, {2}, PlateVoidRefusal::JobNotWritten, 0, {}},
      {"APlateOfAFailedJob", kFailed, {}, {2}, PlateVoidRefusal::JobNotWritten, 0, {}},
      {"APlateOfAReleasedJob", kReleased, {}, {2}, PlateVoidRefusal::JobNotWritten, 0, {}},
  };
  auto registry = Open();
  ASSERT_TRUE(registry);
  Serial first = 1;
  for (const PlateVoidCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto reserved = registry->Reserve(Job("SN-{N}", 6, first, first + 6), {}, false);
    ASSERT_TRUE(reserved) << reserved.error().detail;
    const std::int64_t id = reserved->id;
    ASSERT_GT(id, 0);
    if (c.state == kWritten) {
      ASSERT_FALSE(registry->Confirm(id, Job("SN-{N}", 6, first, first + 6)));
    } else if (c.state == kFailed) {
      ASSERT_FALSE(registry->MarkFailed(id, "disk full", kFailed));
    } else if (c.state == kReleased) {
      ASSERT_TRUE(registry->Release(id, "never cut").value());
    }
    if (!c.before.empty()) {
      ASSERT_EQ(registry->VoidPlates(id, c.before, "chipped").value().refusal,
                PlateVoidRefusal::None);
    }
    if (c.state == kVoid) {
      ASSERT_TRUE(registry->Void(id, "wrong stock").value());
    }
    const auto answer = registry->VoidPlates(id, c.plates, "cracked");
    ASSERT_TRUE(answer) << answer.error().detail;
    EXPECT_EQ(answer->refusal, c.refusal);
    EXPECT_EQ(answer->plate, c.refused_plate);
    const auto voided = registry->VoidedPlates(id);
    ASSERT_TRUE(voided) << voided.error().detail;
    std::vector<std::int64_t> plates;
    for (const PlateVoid& plate : voided.value()) {
      EXPECT_EQ(plate.job, id);
      EXPECT_EQ(plate.reason, c.before.empty() || plate.plate != c.before[0] ? "cracked" : "chipped");
      EXPECT_FALSE(plate.time.empty());
      plates.push_back(plate.plate);
    }
    EXPECT_EQ(plates, c.void_after);
    EXPECT_EQ(registry->StateOf(id).value(), std::optional<std::string>(c.state))
        << "the job itself stays as it was";
    // A plate made void keeps its text taken, as every plate of a job holding its serials.
    const auto again = registry->Reserve(Job("SN-{N}", 6, first + 2, first + 2), {}, false);
    ASSERT_TRUE(again) << again.error().detail;
    EXPECT_EQ(again->holders.size(), HoldsNoSerials(c.state) ? 0U : 1U);
    if (again->id > 0) {
      ASSERT_FALSE(registry->MarkFailed(again->id, "test", kFailed));
    }
    first += 10;
  }
  EXPECT_EQ(registry->VoidPlates(999, {1}, "cracked").value().refusal,
            PlateVoidRefusal::NoSuchJob);
  const auto every = registry->VoidedPlates(std::nullopt);
  ASSERT_TRUE(every);
  EXPECT_EQ(every.value().size(), 2U + 1U + 1U + 3U + 1U) << "every job's, by job and plate";
}

// A registry as the release before recorded jobs' setup and single void plates
// left it: made now, then its new columns and table dropped by its owner.
TEST_P(RegistryBehaviour, ARegistryMadeBeforeSetupWasRecordedReadsAndIsBroughtUpToDate) {
  {
    auto registry = Open();
    ASSERT_TRUE(registry);
    const auto old = registry->Reserve(Job("SN-{N}", 6, 1, 10), {}, false);
    ASSERT_FALSE(registry->Confirm(old->id, Job("SN-{N}", 6, 1, 10)));
  }
  const bool file = GetParam() == Kind::File;
  std::string drop = "DROP TABLE listed_texts; DROP TABLE plate_voids;";
  for (const char* column : {"fixture", "slots", "job_date", "code_data", "code_module",
                             "code_tool", "marking_rules"}) {
    drop += std::string(" ALTER TABLE jobs DROP COLUMN ") + column + ";";
  }
  ChangeAsAnotherProgram(drop + (file ? " PRAGMA user_version = 8;"
                                      : " UPDATE registry_version SET version = 5;"));
  {
    auto reader = Open(Creation::Never);
    ASSERT_TRUE(reader);
    const auto all = reader->All();
    ASSERT_TRUE(all) << all.error().detail;
    ASSERT_EQ(all.value().size(), 1U);
    EXPECT_EQ(all.value()[0].fixture + all.value()[0].filled_slots + all.value()[0].job_date +
                  all.value()[0].code_data + all.value()[0].rules,
              "");
    EXPECT_EQ(PlaceOfPlate(all.value()[0], 4)->load, 4) << "single parts, a load each";
    const auto voided = reader->VoidedPlates(std::nullopt);
    ASSERT_TRUE(voided) << voided.error().detail;
    EXPECT_TRUE(voided.value().empty());
  }
  auto writer = Open(Creation::Existing);
  ASSERT_TRUE(writer);
  const auto old_plate = writer->VoidPlates(1, {4}, "cracked");
  ASSERT_TRUE(old_plate) << old_plate.error().detail;
  EXPECT_EQ(old_plate->refusal, PlateVoidRefusal::None);
  EXPECT_EQ(writer->Reserve(Job("SN-{N}", 6, 4, 4), {}, false)->holders.size(), 1U);
  const auto grid = writer->Reserve(GridJob(), {}, false);
  ASSERT_TRUE(grid) << grid.error().detail;
  const auto all = writer->All();
  ASSERT_TRUE(all) << all.error().detail;
  ASSERT_EQ(all.value().size(), 2U);
  EXPECT_EQ(all.value()[0].fixture, "");
  EXPECT_EQ(all.value()[1].filled_slots, "1,2,4,5,6");
}

INSTANTIATE_TEST_SUITE_P(Both, RegistryBehaviour, ::testing::Values(Kind::File, Kind::Server),
                         [](const ::testing::TestParamInfo<Kind>& param) {
                           return param.param == Kind::File ? std::string("File")
                                                           : std::string("Server");
                         });

// Two jobs clash when any text would be engraved twice, whatever their formats.
struct GuardCase {
  const char* name;
  std::string logged_format;
  int logged_digits;
  Serial logged_first;
  Serial logged_last;
  std::string format;
  int digits;
  Serial first;
  Serial last;
  bool clash;
  friend void PrintTo(const GuardCase& row, std::ostream* out) { *out << row.name; }
};

JobRecord FormattedJob(const std::string& format, int digits, Serial first, Serial last) {
  const SerialTexts texts(std::get<SerialFormat>(SerialFormat::Parse(format)), digits);
  JobRecord record = SampleRecord();
  record.serial_format = format;
  record.digits = digits;
  record.first_serial = texts.Text(static_cast<std::uint64_t>(first));
  record.last_serial = texts.Text(static_cast<std::uint64_t>(last));
  record.plate_count = last - first + 1;
  return record;
}

// A table of cases run against both back ends: each case on a new registry.
template <typename Case>
class BothBackEnds : public testing_support::ScratchFolderTest,
                     public ::testing::WithParamInterface<std::tuple<Kind, Case>> {
 protected:
  [[nodiscard]] const Case& Row() const { return std::get<1>(this->GetParam()); }

  std::unique_ptr<Registry> Open() {
    fs::path place = folder_ / "jobs.sqlite";
    if (std::get<0>(this->GetParam()) == Kind::Server) {
      place = test_server::TestServerUri(test_server::FreshTestDatabase());
    }
    auto opened = OpenRegistry(place, Creation::IfMissing);
    EXPECT_TRUE(opened) << (opened ? "" : opened.error().detail);
    return opened ? std::move(opened.value()) : nullptr;
  }

  // Records record as a job reaches its state: reserved (its texts taken
  // whatever holds them already), then written, failed or void.
  static void Record(Registry& registry, const JobRecord& record) {
    auto reserved = registry.Reserve(record, {}, true);
    ASSERT_TRUE(reserved) << reserved.error().detail;
    const std::int64_t id = reserved->id;
    if (record.state == kWritten) {
      ASSERT_FALSE(registry.Confirm(id, record));
    } else if (record.state == kFailed) {
      ASSERT_FALSE(registry.MarkFailed(id, "never written", kFailed));
    } else if (record.state == kVoid) {
      ASSERT_EQ(registry.Void(id, "plates scrapped").value(), true);
    }
  }
};

// "File" or "Server", then the case's name.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<std::tuple<Kind, Case>>& param) {
  return std::string(std::get<0>(param.param) == Kind::File ? "File" : "Server") +
         std::get<1>(param.param).name;
}

class Guard : public BothBackEnds<GuardCase> {};

TEST_P(Guard, FindsEveryTextEngravedTwiceAndNoOther) {
  const GuardCase& row = Row();
  auto registry = Open();
  ASSERT_TRUE(registry);
  const JobRecord logged =
      FormattedJob(row.logged_format, row.logged_digits, row.logged_first, row.logged_last);
  auto reserved = registry->Reserve(logged, {}, false);
  ASSERT_TRUE(reserved) << reserved.error().detail;
  ASSERT_FALSE(registry->Confirm(reserved->id, logged));
  const auto sharing = registry->Sharing(FormattedJob(row.format, row.digits, row.first, row.last));
  ASSERT_TRUE(sharing) << sharing.error().detail;
  EXPECT_EQ(!sharing.value().empty(), row.clash);
}

INSTANTIATE_TEST_SUITE_P(
    Both, Guard,
    ::testing::Combine(
        ::testing::Values(Kind::File, Kind::Server),
        ::testing::Values(
            GuardCase{"OtherLettersNeverClash", "SN-{N}", 0, 1, 10, "AB-{N}", 0, 5, 8, false},
            GuardCase{"SameFormatOverlappingRanges", "SN-{N}", 0, 1, 10, "SN-{N}", 0, 10, 20, true},
            GuardCase{"SameFormatRangesApart", "SN-{N}", 0, 1, 10, "SN-{N}", 0, 11, 20, false},
            GuardCase{"ALiteralZeroIsAPaddingDigit", "SN-{N}", 6, 100, 200, "SN-0{N}", 5, 150, 150,
                      true},
            GuardCase{"ALiteralZeroOutsideTheRange", "SN-{N}", 6, 100, 200, "SN-0{N}", 5, 201, 300,
                      false},
            GuardCase{"PaddedAndUnpaddedNumbersDiffer", "{N}", 6, 42, 42, "{N}", 0, 42, 42, false},
            GuardCase{"PaddingReachedByTheValue", "{N}", 3, 990, 1005, "{N}", 0, 1000, 1000, true},
            GuardCase{"UnpaddedCrossingDigitCounts", "{N}", 0, 98, 102, "10{N}", 0, 0, 1, true},
            GuardCase{"CrossingDigitCountsApart", "{N}", 0, 98, 102, "10{N}", 0, 3, 9, false},
            GuardCase{"DateLiteralsMeetTheNumber", "{N}", 0, 2600000, 2600100, "26{N}", 5, 50, 60,
                      true},
            GuardCase{"CheckCharactersDecide", "{N}{C}", 0, 7946, 7946, "{N}", 0, 79465, 79470, true},
            GuardCase{"ACheckCharacterThatDiffers", "{N}{C}", 0, 7946, 7946, "{N}", 0, 79460, 79468,
                      false},
            GuardCase{"LetterChecks", "A{N}{C}", 0, 1, 30, "A{N}", 0, 1, 400, true})),
    CaseName<GuardCase>);

// The sample record for the range first..last of count plates, as typed: a
// serial with a leading zero was padded to its width, as the window pads it.
JobRecord Plates(std::string first, std::string last, std::int64_t count) {
  JobRecord record = SampleRecord();
  record.first_serial = std::move(first);
  record.last_serial = std::move(last);
  record.plate_count = count;
  if (record.first_serial.size() > 1 && record.first_serial.front() == '0') {
    record.digits = static_cast<int>(record.first_serial.size());
  }
  return record;
}

struct OverlapCase {
  const char* name;
  Serial first;
  Serial last;
  std::vector<std::string> found;  // first serials of the overlapping jobs
  friend void PrintTo(const OverlapCase& row, std::ostream* out) { *out << row.name; }
};

class Overlaps : public BothBackEnds<OverlapCase> {};

TEST_P(Overlaps, FindTheJobsThatShareASerial) {
  auto registry = Open();
  ASSERT_TRUE(registry);
  Record(*registry, Plates("1001", "1010", 10));
  Record(*registry, Plates("9", "12", 4));  // as numbers 9..12, though "9" > "12" as text
  Record(*registry, Plates("", "", 0));     // no plates: engraved nothing
  Record(*registry, Plates("999999999999990", "999999999999999", 10));
  Record(*registry, Plates("1005", "1005", 1));
  const auto found = registry->Sharing(Plates(std::to_string(Row().first),
                                              std::to_string(Row().last),
                                              Row().last - Row().first + 1));
  ASSERT_TRUE(found) << found.error().detail;
  std::vector<std::string> firsts;
  for (const JobRecord& record : found.value()) {
    firsts.push_back(record.first_serial);
  }
  EXPECT_EQ(firsts, Row().found);
}

INSTANTIATE_TEST_SUITE_P(
    Both, Overlaps,
    ::testing::Combine(
        ::testing::Values(Kind::File, Kind::Server),
        ::testing::Values(
            OverlapCase{"InsideAnEarlierRange", 1005, 1006, {"1001", "1005"}},
            OverlapCase{"TouchingTheFirstSerial", 990, 1001, {"1001"}},
            OverlapCase{"TouchingTheLastSerial", 1010, 1020, {"1001"}},
            OverlapCase{"RightAfter", 1011, 1020, {}},
            OverlapCase{"RightBefore", 990, 1000, {}},
            OverlapCase{"CoveringSeveralJobs", 1, 2000, {"1001", "9", "1005"}},
            OverlapCase{"ComparedAsNumbersNotText", 10, 10, {"9"}},
            OverlapCase{"FifteenDigits", 999999999999999, 999999999999999, {"999999999999990"}},
            OverlapCase{"SerialZero", 0, 0, {}})),
    CaseName<OverlapCase>);

// One logged job of the hint's cases: its range and its state.
struct LoggedJob {
  std::string first;
  std::string last;
  std::string_view state = kWritten;
  std::string format = "{N}";
  int digits = -1;
};

struct NextCase {
  const char* name;
  std::vector<LoggedJob> jobs;  // oldest first
  std::optional<Serial> next;
  // The job the hint is for.
  std::string format = "{N}";
  int digits = 0;
  friend void PrintTo(const NextCase& row, std::ostream* out) { *out << row.name; }
};

SerialTexts TextsOf(const std::string& format, int digits) {
  return SerialTexts(std::get<SerialFormat>(SerialFormat::Parse(format)), digits);
}

// The record of a logged job of the hint's cases.
JobRecord LoggedRecord(const LoggedJob& job) {
  JobRecord record = Plates("", "", 0);
  if (!job.first.empty()) {
    const int digits = job.digits >= 0 ? job.digits
                       : job.first.size() > 1 && job.first.front() == '0'
                           ? static_cast<int>(job.first.size())
                           : 0;
    const SerialTexts texts = TextsOf(job.format, digits);
    record = Plates(texts.Text(std::stoull(job.first)), texts.Text(std::stoull(job.last)),
                    std::stoll(job.last) - std::stoll(job.first) + 1);
    record.serial_format = job.format;
    record.digits = digits;
  }
  record.state = std::string(job.state);
  return record;
}

class NextSerials : public BothBackEnds<NextCase> {};

TEST_P(NextSerials, FollowTheNewestJobOfTheFormatAndSkipTheTextsJobsHold) {
  auto registry = Open();
  ASSERT_TRUE(registry);
  for (const LoggedJob& job : Row().jobs) {
    Record(*registry, LoggedRecord(job));
  }
  const SerialTexts texts = TextsOf(Row().format, Row().digits);
  const auto next = registry->NextSerial(texts);
  ASSERT_TRUE(next.ok()) << next.error().detail;
  EXPECT_EQ(next.value(), Row().next);
  if (next.value()) {
    const auto n = static_cast<std::uint64_t>(*next.value());
    EXPECT_TRUE(registry->Holding(texts.Text(n)).value().empty())
        << "the guard would refuse the text the hint offers";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Both, NextSerials,
    ::testing::Combine(
        ::testing::Values(Kind::File, Kind::Server),
        ::testing::Values(
            NextCase{"EmptyLog", {}, std::nullopt},
            NextCase{"AfterTheNewestJob", {{"1001", "1010"}}, 1011},
            NextCase{"ZeroPaddedSerials", {{"000042", "000051"}}, 52, "{N}", 6},
            NextCase{"NewestJobCountsNotHighest", {{"5000", "5009"}, {"1001", "1010"}}, 1011},
            NextCase{"SkipsSerialsAnOlderJobUsed",
                     {{"1011", "1015"}, {"1016", "1020"}, {"1001", "1010"}},
                     1021},
            NextCase{"AJobWithoutPlatesIsPassedOver", {{"1001", "1010"}, {"", ""}}, 1011},
            NextCase{"NoneAfterTheLargestSerial",
                     {{"999999999999990", "999999999999999"}},
                     std::nullopt},
            // A failed job wrote nothing: its serials are free, as the guard has them.
            NextCase{"ANewestFailedJobIsPassedOver",
                     {{"1001", "1010"}, {"1011", "1020", kFailed}},
                     1011},
            NextCase{"OnlyFailedJobsGiveNoHint", {{"1001", "1010", kFailed}}, std::nullopt},
            NextCase{"AFailedOlderJobIsNotSkipped",
                     {{"1011", "1015", kFailed}, {"1001", "1010"}},
                     1011},
            // Reserved and void jobs hold their serials.
            NextCase{"ANewestReservedJobCounts",
                     {{"1001", "1010"}, {"1011", "1020", kReserved}},
                     1021},
            NextCase{"ANewestVoidJobCounts", {{"1001", "1010"}, {"1011", "1020", kVoid}}, 1021},
            NextCase{"AReservedOlderJobIsSkipped",
                     {{"1011", "1015", kReserved}, {"1001", "1010"}},
                     1016},
            NextCase{"AVoidOlderJobIsSkipped", {{"1011", "1015", kVoid}, {"1001", "1010"}}, 1016},
            NextCase{"SkipsTheWidestJobFromItsFirstSerial",
                     {{"1", "32766"}, {"32765", "32765"}},
                     32767},
            // Texts: the newest job of the same format and width is followed.
            NextCase{"TheNewestJobOfTheFormatNotTheNewestJob",
                     {{"1", "10", kWritten, "SN-{N}", 6}, {"1001", "1010"}},
                     11,
                     "SN-{N}",
                     6},
            NextCase{"NoJobOfTheFormatGivesNoHint", {{"1001", "1010"}}, std::nullopt, "SN-{N}", 6},
            NextCase{"TheSameFormatAtAnotherWidthIsNotFollowed",
                     {{"1", "10", kWritten, "SN-{N}", 6}},
                     std::nullopt,
                     "SN-{N}",
                     0},
            // SN-000011 is not SN-11: the padded job holds none of the unpadded texts.
            NextCase{"PaddedTextsDoNotHoldUnpaddedOnes",
                     {{"11", "20", kWritten, "SN-{N}", 6}, {"1", "10", kWritten, "SN-{N}", 0}},
                     11,
                     "SN-{N}",
                     0},
            NextCase{"UnpaddedAfterNumbersAloneOfTheSameWidth",
                     {{"1", "10", kWritten, "SN-{N}", 0}, {"11", "20", kWritten, "{N}", 0}},
                     11,
                     "SN-{N}",
                     0},
            // "SN-1{N}" engraved SN-11 to SN-15: the texts of SN-{N}'s 11 to 15.
            NextCase{"SkipsTextsAJobOfAnotherFormatEngraved",
                     {{"1", "5", kWritten, "SN-1{N}", 0}, {"1", "10", kWritten, "SN-{N}", 0}},
                     16,
                     "SN-{N}",
                     0},
            NextCase{"AFailedJobOfAnotherFormatHoldsNothing",
                     {{"1", "5", kFailed, "SN-1{N}", 0}, {"1", "10", kWritten, "SN-{N}", 0}},
                     11,
                     "SN-{N}",
                     0},
            NextCase{"APaddedWidthThatIsFullGivesNoHint",
                     {{"999990", "999999", kWritten, "SN-{N}", 6}},
                     std::nullopt,
                     "SN-{N}",
                     6},
            NextCase{"ACheckCharacterFollowsTheNumber",
                     {{"120", "129", kWritten, "A{N}{C}", 0}, {"100", "119", kWritten, "A{N}{C}", 0}},
                     130,
                     "A{N}{C}",
                     0},
            // 22 characters of the format leave room for two digits: 100 is too long.
            NextCase{"NoHintPastTheLongestText",
                     {{"90", "99", kWritten, "ABCDEFGHIJKLMNOPQRSTUV{N}", 0}},
                     std::nullopt,
                     "ABCDEFGHIJKLMNOPQRSTUV{N}",
                     0})),
    CaseName<NextCase>);

TEST(RegistryOnAServer, AServerThatCannotBeReachedIsAnErrorNeverAFileLog) {
  const std::string uri = "postgresql://station:s3cret@/serials?host=" +
                          test_server::TestServerFolder() + "/no-such-folder";
  auto opened = OpenRegistry(uri, Creation::IfMissing);
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().problem, LogProblem::ServerUnreachable);
  EXPECT_FALSE(fs::exists("postgresql:")) << "no folder named after the address";
  EXPECT_EQ(opened.error().detail.find("s3cret"), std::string::npos) << opened.error().detail;
  EXPECT_EQ(RegistryName(uri).find("s3cret"), std::string::npos) << RegistryName(uri);
}

// What is wrong with an address is told before any server is tried, without
// repeating the address (it may hold a password).
TEST(RegistryOnAServer, AnAddressThatCannotBeUsedIsNamedForWhatItIs) {
  struct Case {
    const char* uri;
    LogProblem problem;
  };
  for (const Case& c : {Case{"postgresql://", LogProblem::NoDatabase},
                        Case{"postgresql://station@db.shop.lan/", LogProblem::NoDatabase},
                        Case{"postgresql://station:Sekr3t%zzPass@host/db",
                             LogProblem::UnreadableAddress},
                        Case{"postgresql://station:Sekr3t@[::1/db", LogProblem::UnreadableAddress}}) {
    auto opened = OpenRegistry(c.uri, Creation::Never);
    ASSERT_FALSE(opened) << c.uri;
    EXPECT_EQ(opened.error().problem, c.problem) << c.uri << ": " << opened.error().detail;
    EXPECT_EQ(opened.error().detail.find("Sekr3t"), std::string::npos) << opened.error().detail;
  }
}

TEST(RegistryOnAServer, AnAddressWithoutAHostIsNamedAsTheLocalSocketItUses) {
  EXPECT_EQ(RegistryName("postgresql://station@/db?port=5432"),
            "the registry on station@[local socket]:5432/db");
}

}  // namespace
}  // namespace serial_engraver::joblog

namespace serial_engraver::joblog {
namespace {

// A job that engraves texts handed over in a list, in order.
JobRecord ListedJob(std::vector<std::string> texts) {
  JobRecord record = SampleRecord();
  record.serial_format = std::string(kListedFormat);
  record.digits = 0;
  record.plate_count = static_cast<std::int64_t>(texts.size());
  record.first_serial = texts.front();
  record.last_serial = texts.back();
  record.texts = std::move(texts);
  return record;
}

// A job logged first, and one asked about after it: either may be listed or counted.
struct ListedCase {
  const char* name;
  JobRecord logged;
  JobRecord asked;
  bool clash;
  std::vector<std::string> taken;  // texts the registry's Holding finds after the logged job
  friend void PrintTo(const ListedCase& row, std::ostream* out) { *out << row.name; }
};

class ListedGuard : public BothBackEnds<ListedCase> {};

// count texts prefix + number, from `first` up by `step`, plus `extra` at the end.
std::vector<std::string> ManyTexts(const std::string& prefix, int first, int step, int count,
                                   std::vector<std::string> extra = {}) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) {
    texts.push_back(prefix + std::to_string(first + i * step));
  }
  texts.insert(texts.end(), extra.begin(), extra.end());
  return texts;
}

TEST_P(ListedGuard, ComparesListedTextsExactlyWithEveryJobsTextsBothWays) {
  const ListedCase& row = Row();
  auto registry = Open();
  ASSERT_TRUE(registry);
  auto reserved = registry->Reserve(row.logged, {}, false);
  ASSERT_TRUE(reserved) << reserved.error().detail;
  ASSERT_GT(reserved->id, 0);
  ASSERT_FALSE(registry->Confirm(reserved->id, row.logged));
  for (const std::string& text : row.taken) {
    const auto holders = registry->Holding(text);
    ASSERT_TRUE(holders) << holders.error().detail;
    EXPECT_EQ(holders.value().size(), 1U) << text;
  }
  const auto sharing = registry->Sharing(row.asked);
  ASSERT_TRUE(sharing) << sharing.error().detail;
  EXPECT_EQ(!sharing.value().empty(), row.clash);
  const auto later = registry->Reserve(row.asked, {}, false);
  ASSERT_TRUE(later) << later.error().detail;
  EXPECT_EQ(later->holders.empty(), !row.clash) << "the reservation agrees with the check";
  const auto all = registry->All();
  ASSERT_TRUE(all);
  EXPECT_EQ(all.value().size(), row.clash ? 1U : 2U);
  EXPECT_EQ(all.value()[0].first_serial, row.logged.first_serial);
  EXPECT_EQ(all.value()[0].last_serial, row.logged.last_serial);
}

INSTANTIATE_TEST_SUITE_P(
    Both, ListedGuard,
    ::testing::Combine(
        ::testing::Values(Kind::File, Kind::Server),
        ::testing::Values(
            ListedCase{"AListAfterAnotherList", ListedJob({"A1", "B 22", "X-3"}),
                       ListedJob({"C1", "D2"}), false, {"A1", "B22", "X-3"}},
            ListedCase{"AListRepeatingOneText", ListedJob({"A1", "B 22", "X-3"}),
                       ListedJob({"C1", "B22"}), true, {}},
            ListedCase{"AListOverACountedJob", FormattedJob("SN-{N}", 6, 1, 10),
                       ListedJob({"Q", "SN-000007"}), true, {"SN-000007"}},
            ListedCase{"AListBesideACountedJob", FormattedJob("SN-{N}", 6, 1, 10),
                       ListedJob({"SN-000011", "SN-7", "SN-0000007"}), false, {}},
            ListedCase{"ACountedJobOverAList", ListedJob({"Z9", "SN-000007"}),
                       FormattedJob("SN-{N}", 6, 5, 8), true, {"SN-000007", "Z9"}},
            ListedCase{"ACountedJobBesideAList", ListedJob({"Z9", "SN-000007"}),
                       FormattedJob("SN-{N}", 6, 8, 20), false, {}},
            ListedCase{"NumbersAloneListedThenCounted", ListedJob({"42", "7"}),
                       FormattedJob("{N}", 0, 1, 9), true, {"42", "7"}},
            // A long list is looked up in one pass over each length's texts.
            ListedCase{"ALongListWovenThroughAnother", ListedJob(ManyTexts("L-", 101, 2, 60)),
                       ListedJob(ManyTexts("L-", 100, 2, 60, {"L-9", "L-1000"})), false,
                       {"L-101", "L-219"}},
            ListedCase{"ALongListMeetingOneTextOfAnother",
                       ListedJob(ManyTexts("L-", 101, 2, 60)),
                       ListedJob(ManyTexts("L-", 100, 2, 60, {"L-9", "L-157"})), true, {}},
            ListedCase{"ALongListOverACountedRange", FormattedJob("SN-{N}", 6, 500, 520),
                       ListedJob(ManyTexts("SN-000", 100, 7, 60)), true, {"SN-000520"}},
            ListedCase{"ALongListAroundACountedRange", FormattedJob("SN-{N}", 6, 500, 503),
                       ListedJob(ManyTexts("SN-000", 100, 7, 60)), false, {}})),
    CaseName<ListedCase>);

TEST_P(RegistryBehaviour, AListedTextsRunDeletedByAnotherProgramIsFoundBeforeTheNextJob) {
  auto registry = Open();
  ASSERT_TRUE(registry);
  const JobRecord listed = ListedJob({"A1", "B2", "C3"});
  const auto first = registry->Reserve(listed, {}, false);
  ASSERT_TRUE(first.ok() && first->id > 0);
  ASSERT_FALSE(registry->Confirm(first->id, listed));
  ChangeAsAnotherProgram("DELETE FROM serial_runs WHERE first_text = 'B2'");
  const auto again = registry->Reserve(ListedJob({"B2"}), {}, false);
  ASSERT_FALSE(again.ok()) << "B2 engraved again";
  EXPECT_EQ(again.error().problem, LogProblem::Corrupt) << again.error().detail;
  EXPECT_EQ(registry->All().value().size(), 1U) << "nothing added";
}

class ListedRecord : public BothBackEnds<int> {};

TEST_P(ListedRecord, AListOfManyTextsIsRecordedWholeAndFoundTextByText) {
  auto registry = Open();
  ASSERT_TRUE(registry);
  std::vector<std::string> texts;
  for (int i = 0; i < 1200; ++i) {  // more runs than one statement inserts
    texts.push_back("LOT-" + std::to_string(i * 7));
  }
  texts[600] = "LOT 4 200";  // kept as engraved, found as read
  const JobRecord listed = ListedJob(texts);
  const auto reserved = registry->Reserve(listed, {}, false);
  ASSERT_TRUE(reserved) << reserved.error().detail;
  ASSERT_FALSE(registry->Confirm(reserved->id, listed));
  const auto found = registry->Holding("LOT-8393");
  ASSERT_TRUE(found) << found.error().detail;
  EXPECT_EQ(found.value().size(), 1U) << "the last text of the list";
  EXPECT_TRUE(registry->Holding("LOT-8").value().empty());
  EXPECT_EQ(registry->Holding("LOT4200").value().size(), 1U);
  const auto texts_record = registry->All().value().at(0);
  EXPECT_EQ(texts_record.serial_format, kListedFormat);
  EXPECT_EQ(texts_record.plate_count, 1200);
  EXPECT_EQ(texts_record.texts, texts) << "in the plates' order, as engraved";
  EXPECT_EQ(PlateOf(texts_record, "LOT4200"), std::optional<std::int64_t>(601));
  EXPECT_EQ(registry->ListedTexts(reserved->id).value(), texts);
}

// The log is read a page of jobs at a time: the jobs on either side of a page's
// end come once each, in order, a listed one with its own texts.
TEST_P(ListedRecord, EveryJobIsReadOnceInOrderWithItsTextsAcrossPages) {
  auto registry = Open();
  ASSERT_TRUE(registry);
  const std::set<int> listed{1, 511, 512, 513, 1025};
  for (int job = 1; job <= 1025; ++job) {
    const JobRecord record =
        listed.count(job) != 0
            ? ListedJob({"P" + std::to_string(job) + "-A", "P" + std::to_string(job) + "-B"})
            : FormattedJob("SN-{N}", 6, job, job);
    ASSERT_TRUE(registry->Reserve(record, {}, false)) << job;
  }
  std::int64_t last = 0;
  int read = 0;
  ASSERT_FALSE(registry->ForEachRecord([&](const JobRecord& record) {
    ++read;
    EXPECT_GT(record.id, last);
    last = record.id;
    if (record.IsListed()) {
      EXPECT_EQ(record.texts, (std::vector<std::string>{record.first_serial, record.last_serial}));
    } else {
      EXPECT_TRUE(record.texts.empty());
    }
  }));
  EXPECT_EQ(read, 1025);
}

// A listed job logged before its texts were kept as engraved: its runs still
// guard its texts and give them, as read; the jobs after keep theirs.
TEST_P(RegistryBehaviour, AListedJobLoggedBeforeItsTextsWereKeptReadsByItsRuns) {
  {
    auto registry = Open();
    ASSERT_TRUE(registry);
    const JobRecord old = ListedJob({"B 2", "A1"});
    const auto reserved = registry->Reserve(old, {}, false);
    ASSERT_TRUE(reserved) << reserved.error().detail;
    ASSERT_FALSE(registry->Confirm(reserved->id, old));
  }
  const bool file = GetParam() == Kind::File;
  ChangeAsAnotherProgram(std::string("DROP TABLE listed_texts;") +
                         (file ? " PRAGMA user_version = 9;"
                               : " UPDATE registry_version SET version = 6;"));
  {
    auto reader = Open(Creation::Never);
    ASSERT_TRUE(reader);
    const auto all = reader->All();
    ASSERT_TRUE(all) << all.error().detail;
    EXPECT_TRUE(all.value().at(0).texts.empty()) << "not as engraved: not given as such";
    auto runs = reader->ListedTexts(all.value().at(0).id);
    ASSERT_TRUE(runs) << runs.error().detail;
    std::sort(runs.value().begin(), runs.value().end());
    EXPECT_EQ(runs.value(), (std::vector<std::string>{"A1", "B2"}));
  }
  auto writer = Open(Creation::Existing);
  ASSERT_TRUE(writer);
  EXPECT_EQ(writer->Reserve(ListedJob({"C 3", "B2"}), {}, false)->holders.size(), 1U);
  const JobRecord later = ListedJob({"D 4", "C 3"});
  ASSERT_TRUE(writer->Reserve(later, {}, false));
  const auto all = writer->All();
  ASSERT_TRUE(all) << all.error().detail;
  ASSERT_EQ(all.value().size(), 2U);
  EXPECT_EQ(all.value()[1].texts, later.texts);
}

INSTANTIATE_TEST_SUITE_P(Both, ListedRecord,
                         ::testing::Combine(::testing::Values(Kind::File, Kind::Server),
                                            ::testing::Values(0)),
                         [](const auto& param) {
                           return std::string(std::get<0>(param.param) == Kind::File ? "File"
                                                                                     : "Server");
                         });

}  // namespace
}  // namespace serial_engraver::joblog
