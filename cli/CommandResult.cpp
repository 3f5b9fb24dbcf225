/*
 * Turns what one run did into the single-line JSON answer, and names files and logs the way that
 * answer and the job log show them. ResultJson always writes status and outcome first. It adds
 * problem and message only when the status is not Written. It adds the job block, with every
 * member present, only when the job passed its checks, and then any of the other members the run
 * set. OutcomeWord lets the exit status override the run's own outcome word, so a failed run never
 * reports "written".
 */
#include "cli/CommandResult.h"

#include <system_error>
#include <utility>

#include "cli/JsonWriter.h"
#include "cli/MessageRecorder.h"
#include "joblog/ServerAddress.h"

namespace serial_engraver {
namespace {

// Only a Written status keeps the run's own word (such as "written" or "void"), which is empty for
// --help and --version. Each other status has a fixed word, and the return after the switch covers
// a status value outside the four enumerators.
std::string_view OutcomeWord(const CommandResult& result, ExitStatus status) {
  switch (status) {
    case ExitStatus::Written:
      return result.outcome;
    case ExitStatus::WriteFailed:
      return "failed";
    case ExitStatus::Refused:
      return "refused";
    case ExitStatus::LogNotUpdated:
      return "not-recorded";
  }
  return "failed";
}

// Without a digest (as with --no-log) size and sha256 are written as null rather than left out, so
// the program object keeps the same three keys either way.
std::string ProgramJson(const ResultProgram& program) {
  JsonObject json;
  json.Text("file", program.file);
  if (program.digest) {
    json.Number("size", program.digest->size).Text("sha256", program.digest->sha256);
  } else {
    json.Null("size").Null("sha256");
  }
  return json.Json();
}

// Writes job, log, program and parts, giving null for any that is missing, so a checked job's
// answer has the same keys whether or not it was logged. Each part becomes an object of load, slot
// and text, in the order of result.parts.
void AddJob(JsonObject& json, const CommandResult& result) {
  if (result.job) {
    json.Number("job", *result.job);
  } else {
    json.Null("job");
  }
  if (result.log) {
    json.Text("log", *result.log);
  } else {
    json.Null("log");
  }
  // The text "null" is passed as a ready JSON value, just as ProgramJson's object is.
  json.Value("program", result.program ? ProgramJson(*result.program) : "null");
  std::vector<std::string> parts;
  parts.reserve(result.parts.size());
  for (const ResultPart& part : result.parts) {
    parts.push_back(JsonObject()
                        .Number("load", part.load)
                        .Number("slot", part.slot)
                        .Text("text", part.text)
                        .Json());
  }
  json.Value("parts", JsonArray(parts));
}

std::string ImportedJson(const std::vector<joblog::ImportedJob>& jobs) {
  std::vector<std::string> rows;
  rows.reserve(jobs.size());
  for (const joblog::ImportedJob& job : jobs) {
    rows.push_back(JsonObject()
                       .Number("file_job", job.file_id)
                       .Number("registry_job", job.registry_id)
                       .Text("state", job.state)
                       .Flag("copied_before", job.earlier)
                       .Flag("repeat", job.repeat)
                       .Flag("moved_on", job.moved_on)
                       .Json());
  }
  return JsonArray(rows);
}

// The members that are not a job's: each only when the run set it.
void AddOthers(JsonObject& json, const CommandResult& result) {
  // For a checked job AddJob has already written job and log, so they are skipped here to keep
  // each key once. Otherwise, as for --void, each appears only when set.
  if (!result.job_checked) {
    if (result.job) {
      json.Number("job", *result.job);
    }
    if (result.log) {
      json.Text("log", *result.log);
    }
  }
  if (result.state) {
    json.Text("state", *result.state);
  }
  if (result.reason) {
    json.Text("reason", *result.reason);
  }
  if (!result.plates.empty()) {
    std::vector<std::string> plates;
    for (const std::int64_t plate : result.plates) {
      plates.push_back(std::to_string(plate));
    }
    json.Value("plates", JsonArray(plates));
  }
  if (result.file) {
    json.Text("file", *result.file);
  }
  if (result.made) {
    json.Flag("made", *result.made);
  }
  // copied counts the jobs that are neither copied before nor moved on. For example, 5 imported
  // jobs with 1 copied before and 1 moved on give copied 3, and a job flagged both ways counts
  // once among the uncopied.
  if (result.outcome == "imported") {
    std::int64_t copied = 0;
    for (const joblog::ImportedJob& job : result.imported) {
      copied += job.earlier || job.moved_on ? 0 : 1;
    }
    json.Number("copied", copied).Value("jobs", ImportedJson(result.imported));
  }
  if (!result.clashing.empty()) {
    std::vector<std::string> ids;
    for (const std::int64_t id : result.clashing) {
      ids.push_back(std::to_string(id));
    }
    json.Value("clashing_jobs", JsonArray(ids));
  }
}

}  // namespace

// The load and slot come from the job's fixture, and the text is moved in unchanged.
ResultPart PartPlacement(const PreparedJob& job, int part, std::string text) {
  const PartPlace place = job.fixture.PlaceOf(part);
  return {.load = place.load, .slot = place.slot, .text = std::move(text)};
}

void CommandResult::Problem(std::string_view name) {
  problem = name;
  // message_from keeps how many messages the recorder already held, so the problem's sentence is
  // whatever is recorded after this call. With no recorder it starts at 0.
  message_from = recorder != nullptr ? recorder->size() : 0;
}

// "-" stays as it is for standard output. std::filesystem::absolute only prefixes the current
// folder and follows no link, and if it fails the path is returned as given rather than failing
// the answer.
std::string ResultFileName(const std::string& path) {
  if (path == "-") {
    return path;
  }
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

std::string ResultLogName(const std::filesystem::path& log) {
  // Never the address as given: it may hold a password.
  return joblog::IsServerAddress(log.native()) ? joblog::Describe(log.native())
                                               : ResultFileName(log.string());
}

// A non-Written status with no problem named still gets a problem, "Failed", so a refusal or
// failure never lacks one.
std::string ResultJson(const CommandResult& result, ExitStatus status, std::string_view message) {
  JsonObject json;
  json.Number("status", static_cast<int>(status)).Text("outcome", OutcomeWord(result, status));
  if (status != ExitStatus::Written) {
    json.Text("problem", result.problem.empty() ? "Failed" : result.problem)
        .Text("message", message);
  }
  // The job block comes before AddOthers, which relies on job_checked to avoid writing job and log
  // again.
  if (result.job_checked) {
    AddJob(json, result);
  }
  AddOthers(json, result);
  return json.Json();
}

}  // namespace serial_engraver
