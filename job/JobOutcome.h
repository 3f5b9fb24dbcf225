// What the job pipeline gives back, as values: each front end only words them.
// A check ends Refused (nothing written), Repeats (the operator must agree to
// engrave serials again) or Ready; a write ends Written or WriteFailed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "generator/CodeProblem.h"
#include "generator/FixtureLayout.h"
#include "generator/JobLimits.h"
#include "generator/PreparedJob.h"
#include "job/AtomicFile.h"
#include "job/RepeatedSerials.h"
#include "joblog/FileDigest.h"
#include "joblog/JobDescription.h"
#include "joblog/Registry.h"
#include "joblog/JobRecord.h"
#include "joblog/LogError.h"
#include "preview/LoadPreview.h"
#include "preview/PlatePreview.h"
#include "rules/MarkingRules.h"

namespace serial_engraver::job {

class ProgramDraft;

// The program's file cannot be written at all: refused before anything changes.
struct TargetRefusal {
  std::filesystem::path path;
  TargetProblem problem = TargetProblem::NoFileName;
  std::filesystem::path folder;  // the folder the problem names
};

// The operator stopped waiting for a job log that another program kept locked.
struct Cancelled {};

// Serials another run took (reserved or wrote) after this job was checked and
// before it could take them: the jobs that hold them.
struct Taken {
  RepeatedSerials repeated;
};

struct Refused {
  // A job START refuses (or its fixture), a target that cannot be written, a picture that cannot be
  // drawn, a check the operator cancelled, a job log that could not guard the
  // serials (nothing is written when the log cannot be read or written), or
  // serials taken by another run in the meantime; a Data Matrix that cannot be
  // milled, or a marking rule the job breaks.
  std::variant<JobProblem, TargetRefusal, preview::NoDrawingReason, Cancelled, joblog::LogError,
               Taken, CodeProblem, RuleBreach, FixtureProblem>
      reason;
};

// A job that passed every check and may be written.
struct Ready {
  PreparedJob job;
  std::optional<preview::PlatePreview> picture;  // when a picture was asked for
  // A job with a fixture pictures its first load instead of its first part.
  std::optional<preview::LoadPicture> load_picture;
  std::optional<joblog::SerialRange> serials;    // nothing for a job without plates
  RepeatedSerials repeated;                      // with allow_repeat: written again anyway
  // The log as opened for the check, kept for the reservation (nothing when it did
  // not exist or the job is not recorded).
  std::shared_ptr<joblog::Registry> log;
  // The program's new file, written while the log was checked (a file program only).
  std::shared_ptr<ProgramDraft> draft;
};

// Serials engraved before, and repeats were not allowed: written only if the
// operator agrees (WriteJob with the same Ready).
struct Repeats {
  Ready ready;
};

using CheckOutcome = std::variant<Refused, Repeats, Ready>;

// Which product a write failure is about.
enum class Product { Program, Picture };

struct WriteFailed {
  Product product = Product::Program;
  WriteFailure failure;
  // Products already in place before the failure (the picture may follow the program).
  std::vector<Product> replaced;
  bool program_in_place = false;  // the program reached its place: its record was completed
  // The reserved record could not be completed (as written, or as failed): it stays
  // reserved, its serials taken.
  std::optional<joblog::LogError> not_recorded;
  std::int64_t job = 0;  // the job's number in the log, when it was reserved
};

struct Written {
  // Of the bytes written; nothing without a program or for a job kept out of the log.
  std::optional<joblog::FileDigest> program;
  bool recorded = false;                      // the job is in the log as written
  std::int64_t job = 0;                       // its number in the log, when recorded
  std::optional<joblog::LogError> not_recorded;  // reserved, but not completed as written
  bool log_created = false;                      // the log did not exist and was made for it
};

// Refused: the job could not be reserved in the log (its serials were taken since
// the check, or the log could not be written), and nothing was written.
using WriteOutcome = std::variant<WriteFailed, Written, Refused>;

}  // namespace serial_engraver::job
