#include "joblog/OpenRegistry.h"

#include "joblog/JobLog.h"
#include "joblog/ServerAddress.h"
#include "joblog/ServerJobLog.h"
#include "joblog/ServerLibrary.h"

namespace serial_engraver::joblog {

LogResult<std::unique_ptr<Registry>> OpenRegistry(const std::filesystem::path& where,
                                                  Creation creation, std::stop_token stop,
                                                  std::function<void()> waiting,
                                                  std::chrono::milliseconds wait_limit) {
  if (IsServerAddress(where.native())) {
    // The client library is loaded only now: without it the address cannot
    // even be read, and that is not the address's fault.
    if (auto problem = ServerLibraryProblem()) {
      return LogError{LogProblem::Failed, std::move(*problem)};
    }
    // Told apart before connecting: an address that cannot be read was never
    // tried, so it is not "could not be reached".
    if (!IsReadableAddress(where.native())) {
      return LogError{LogProblem::UnreadableAddress, Describe(where.native())};
    }
    if (!NamesDatabase(where.native())) {
      return LogError{LogProblem::NoDatabase, Describe(where.native())};
    }
    auto opened = ServerJobLog::Open(where.native(), creation, std::move(stop),
                                     std::move(waiting), wait_limit);
    if (!opened) {
      return opened.error();
    }
    return std::unique_ptr<Registry>(std::make_unique<ServerJobLog>(std::move(opened.value())));
  }
  auto opened = JobLog::Open(where, creation, std::move(stop), std::move(waiting), wait_limit);
  if (!opened) {
    return opened.error();
  }
  return std::unique_ptr<Registry>(std::make_unique<JobLog>(std::move(opened.value())));
}

std::string RegistryName(const std::filesystem::path& where) {
  if (IsServerAddress(where.native())) {
    return "the registry on " + Describe(where.native());
  }
  return where.string();
}

}  // namespace serial_engraver::joblog
