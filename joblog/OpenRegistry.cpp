#include "joblog/OpenRegistry.h"

#include "joblog/ServerAddress.h"
#include "joblog/ServerJobLog.h"

namespace serial_engraver::joblog {

LogResult<std::unique_ptr<Registry>> OpenRegistry(const std::filesystem::path& where,
                                                  Creation creation, std::stop_token stop,
                                                  std::function<void()> waiting,
                                                  std::chrono::milliseconds wait_limit) {
  if (IsServerAddress(where.native())) {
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
