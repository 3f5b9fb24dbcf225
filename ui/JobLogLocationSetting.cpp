/*
 * Checks and keeps where the job log lives, as one value in the stored settings that is removed
 * for the usual file. CheckLogFile and CheckLogServer each return the first problem they meet, in
 * a fixed order. SaveJobLogLocation refuses a server address with a password before it opens the
 * settings, while LoadJobLogLocation returns whatever is stored, unchecked.
 */
#include "ui/JobLogLocationSetting.h"

#include <QFile>
#include <QString>
#include <string>
#include <system_error>

#include "joblog/ServerAddress.h"
#include "ui/StoredSettings.h"

namespace serial_engraver {
namespace {

constexpr const char* kLocationKey = "joblog/location";

}  // namespace

LogLocationProblem CheckLogFile(const std::filesystem::path& file) {
  if (file.empty()) {
    return LogLocationProblem::EmptyPath;
  }
  // A server address is caught before the absolute-path test, so it gets its own reason and not
  // RelativePath.
  if (joblog::IsServerAddress(file.native())) {
    return LogLocationProblem::ServerInFileField;
  }
  if (!file.is_absolute()) {
    return LogLocationProblem::RelativePath;
  }
  std::error_code error;
  // The error code keeps this from throwing: a path whose status cannot be read counts as no
  // folder and passes.
  if (std::filesystem::is_directory(file, error)) {
    return LogLocationProblem::Folder;
  }
  return LogLocationProblem::None;
}

LogLocationProblem CheckLogServer(const std::string& uri) {
  if (!joblog::IsServerAddress(uri)) {
    return LogLocationProblem::NotServerAddress;
  }
  if (!joblog::IsReadableAddress(uri)) {
    return LogLocationProblem::UnreadableAddress;
  }
  if (joblog::HoldsPassword(uri)) {
    return LogLocationProblem::HoldsPassword;
  }
  if (!joblog::NamesDatabase(uri)) {
    return LogLocationProblem::NoDatabase;
  }
  return LogLocationProblem::None;
}

std::filesystem::path LoadJobLogLocation() {
  const QString kept = StoredSettings().value(QLatin1String(kLocationKey)).toString();
  // A missing key reads as an empty string, so as an empty path: the usual file.
  return std::filesystem::path(QFile::encodeName(kept).toStdString());
}

bool SaveJobLogLocation(const std::filesystem::path& location) {
  if (joblog::IsServerAddress(location.native()) && joblog::HoldsPassword(location.native())) {
    return false;
  }
  QSettings settings = StoredSettings();
  if (location.empty()) {
    settings.remove(QLatin1String(kLocationKey));
  } else {
    settings.setValue(QLatin1String(kLocationKey), QFile::decodeName(location.c_str()));
  }
  return true;
}

}  // namespace serial_engraver
