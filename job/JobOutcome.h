// What the job pipeline gives back, as values: each front end only words them.
// A check ends Refused (nothing written), Repeats (the operator must agree to
// engrave serials again) or Ready; a write ends Written or WriteFailed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "generator/JobLimits.h"
#include "generator/PreparedJob.h"
#include "job/AtomicFile.h"
#include "job/RepeatedSerials.h"
#include "joblog/FileDigest.h"
#include "joblog/JobDescription.h"
#include "joblog/JobLog.h"
#include "joblog/JobRecord.h"
#include "joblog/LogError.h"
#include "preview/PlatePreview.h"

namespace serial_engraver::job {

// The program's file cannot be written at all: refused before anything changes.
struct TargetRefusal {
  std::filesystem::path path;
  TargetProblem problem = TargetProblem::NoFileName;
  std::filesystem::path folder;  // the folder the problem names
};

// The operator stopped waiting for a job log that another program kept locked.
struct Cancelled {};

struct Refused {
  // A job START refuses, a target that cannot be written, a picture that cannot be
  // drawn, or a check the operator cancelled.
  std::variant<JobProblem, TargetRefusal, preview::NoDrawingReason, Cancelled> reason;
};

// A job that passed every check and may be written.
struct Ready {
  PreparedJob job;
  std::optional<preview::PlatePreview> picture;  // when a picture was asked for
  std::optional<joblog::SerialRange> serials;    // nothing for a job without plates
  RepeatedSerials repeated;                      // with allow_repeat: written again anyway
  std::optional<joblog::LogError> unchecked;     // why the serials could not be checked, if so
  // The log as opened for the check, kept for the record (nothing when it did not exist).
  std::shared_ptr<joblog::JobLog> log;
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
  bool program_in_place = false;  // the program reached its place: its record was attempted
  std::optional<joblog::LogError> not_recorded;
};

struct Written {
  std::optional<joblog::FileDigest> program;  // of the bytes written; nothing without a program
  bool recorded = false;                      // the job is in the log
  std::optional<joblog::LogError> not_recorded;
};

using WriteOutcome = std::variant<WriteFailed, Written>;

}  // namespace serial_engraver::job
