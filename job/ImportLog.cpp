#include "job/ImportLog.h"

#include "joblog/OpenRegistry.h"
#include "joblog/ServerAddress.h"

namespace serial_engraver::job {

ImportOutcome ImportLog(const std::optional<std::filesystem::path>& registry,
                        const std::filesystem::path& file, bool allow_repeat,
                        std::function<void()> waiting) {
  if (joblog::IsServerAddress(file.native())) {
    return ImportRefusal::SourceIsAServer;
  }
  if (!registry || !joblog::IsServerAddress(registry->native())) {
    return ImportRefusal::LogIsNotAServer;
  }
  // A missing file is no empty log: a typo must not read as "nothing to copy".
  std::error_code ignored;
  if (!std::filesystem::exists(file, ignored)) {
    return joblog::LogError{joblog::LogProblem::Missing, file.string() + ": no such file"};
  }
  std::vector<joblog::JobRecord> jobs;
  std::vector<joblog::PlateVoid> voided;
  {
    // Read-only, and closed before the server is written: the file stays as it was.
    auto station = joblog::OpenRegistry(file, joblog::Creation::Never);
    if (!station) {
      return station.error();
    }
    auto all = station.value()->All();
    if (!all) {
      return all.error();
    }
    jobs = std::move(all.value());
    // A listed job is copied with its texts; one logged before the log kept
    // them as engraved, with the texts its runs keep.
    for (joblog::JobRecord& job : jobs) {
      if (!job.IsListed() || !job.texts.empty()) {
        continue;
      }
      auto texts = station.value()->ListedTexts(job.id);
      if (!texts) {
        return texts.error();
      }
      job.texts = std::move(texts.value());
    }
    auto plates = station.value()->VoidedPlates(std::nullopt);
    if (!plates) {
      return plates.error();
    }
    voided = std::move(plates.value());
  }
  auto imported =
      joblog::ImportIntoServer(registry->native(), jobs, voided, allow_repeat, std::move(waiting));
  if (!imported) {
    return imported.error();
  }
  return std::move(imported.value());
}

}  // namespace serial_engraver::job
