/*
 * Writes a file through a caller's stream callback so that the target is either fully replaced or
 * left as it was. The path is checked and resolved first, then a QSaveFile receives the bytes
 * through a DeviceStreamBuffer. A writer exception, a failed stream, a device error or a
 * byte-count mismatch cancels the temporary file. After the commit the folder is fsynced, and a
 * failure there is reported with replaced still true, because the rename has already happened.
 */
#include "ui/SaveInOneStep.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <exception>
#include <ios>
#include <locale>

#include "rules/OutputTarget.h"
#include "ui/DeviceStreamBuffer.h"
#include "ui/FileTarget.h"

namespace serial_engraver {
namespace {

QString Tr(const char* text) { return QCoreApplication::translate("SaveInOneStep", text); }

// A failure before anything is replaced: replaced is false.
SaveResult Failed(const QString& reason) { return {reason, false}; }

}  // namespace

SaveResult SaveInOneStep(const QString& path, const std::function<void(std::ostream&)>& write) {
  // Qt's file-name encoding turns the QString into the bytes the system calls below receive.
  const std::filesystem::path named(QFile::encodeName(path).toStdString());
  if (const std::optional<TargetProblem> problem = CheckOutputTarget(named)) {
    return Failed(TargetProblemText(*problem, path));
  }
  // Work goes to the resolved file, so a symbolic link at path stays a link and the file it names
  // gets the new content.
  const std::filesystem::path resolved = ResolveOutputTarget(named);
  struct stat existing {};
  // Taken before opening so the old owner and group are known; a failed stat only means there is
  // no ownership to carry over.
  const bool exists = ::stat(resolved.c_str(), &existing) == 0;

  // Unbuffered, a write the disk takes only in part shows here, not as a commit of a short file.
  QSaveFile file(QFile::decodeName(resolved.c_str()));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    return Failed(file.errorString());
  }
  // QSaveFile keeps the permissions; the owner and group are kept here, where allowed.
  if (exists && (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) &&
      ::fchown(file.handle(), existing.st_uid, existing.st_gid) != 0) {
    // When the full change is refused, as it is for a process that may not give a file away, the
    // group alone is tried; a refusal there is ignored.
    [[maybe_unused]] const int ignored =
        ::fchown(file.handle(), static_cast<uid_t>(-1), existing.st_gid);
  }
  DeviceStreamBuffer buffer(file);
  std::ostream out(&buffer);
  // The classic locale keeps numbers the writer prints free of the user's digit grouping and
  // decimal comma.
  out.imbue(std::locale::classic());
  QString writerProblem;
  try {
    write(out);
  } catch (const std::ios_base::failure&) {
    // The device holds the reason.
  } catch (const std::exception& refused) {
    writerProblem = QString::fromUtf8(refused.what());
  }
  // A stream left failed without an exception still counts as a failure; the device's error then
  // gives the reason.
  if (!writerProblem.isEmpty() || !out || file.error() != QFileDevice::NoError) {
    const QString reason = writerProblem.isEmpty() ? file.errorString() : writerProblem;
    file.cancelWriting();
    return Failed(reason);
  }
  if (file.size() != buffer.written()) {  // never commit a file the disk took only part of
    const QString reason =
        Tr("only %1 of %2 bytes reached the disk").arg(file.size()).arg(buffer.written());
    file.cancelWriting();
    return Failed(reason);
  }
  // A failed commit leaves the target untouched, so replaced stays false here.
  if (!file.commit()) {
    return Failed(file.errorString());
  }
  // Make the rename itself durable.
  const std::filesystem::path folder = resolved.has_parent_path() ? resolved.parent_path() : ".";
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // errno is read right after the call that failed, before close can change it.
  const int error = folderFd < 0 || ::fsync(folderFd) != 0 ? errno : 0;
  if (folderFd >= 0) {
    ::close(folderFd);
  }
  if (error != 0) {
    // replaced is true: the new content is in place, and only whether it survives a power failure
    // is uncertain.
    return {Tr("its folder could not be flushed to disk (%1), so the new file may be lost if the "
               "power fails")
                .arg(QString::fromLocal8Bit(std::strerror(error))),
            true};
  }
  return {std::nullopt, true};
}

}  // namespace serial_engraver
