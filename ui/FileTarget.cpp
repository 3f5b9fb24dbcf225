/*
 * Turns each TargetProblem into one translated sentence naming the path or its folder. It also
 * sorts the problems into those that another folder clears and those that need another file name.
 * Both functions switch over every enumerator; a value outside them falls through to a general
 * sentence, or to false.
 */
#include "ui/FileTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace serial_engraver {
namespace {

// Free functions have no tr(), so these texts are translated under the context FileTarget.
QString Tr(const char* text) { return QCoreApplication::translate("FileTarget", text); }

}  // namespace

QString TargetProblemText(TargetProblem problem, const QString& path) {
  // file is the cleaned path. folder is the absolute folder that holds it, resolved against the
  // working directory when the path is relative. Both use native separators.
  const QString file = QDir::toNativeSeparators(QDir::cleanPath(path));
  const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
  switch (problem) {
    case TargetProblem::NoFileName:
      return Tr("No file name is given, so there is nowhere to write.");
    case TargetProblem::PathTooLong:
      return Tr("\"%1\" is too long: the path or one of its names is longer than the system "
                "allows.")
          .arg(file);
    case TargetProblem::FolderMissing:
      return Tr("The folder \"%1\" does not exist.").arg(folder);
    case TargetProblem::FolderIsAFile:
      return Tr("A part of the folder \"%1\" is a file, not a folder.").arg(folder);
    case TargetProblem::LinkLoop:
      return Tr("\"%1\" is a symbolic link that never reaches a file: too many levels of symbolic "
                "links.")
          .arg(file);
    case TargetProblem::UnsafeLink:
      return Tr("\"%1\" is a symbolic link in a shared folder, owned by neither the folder's owner "
                "nor you, so it "
                "is not followed.")
          .arg(file);
    case TargetProblem::IsAFolder:
      return Tr("\"%1\" is a folder, not a file.").arg(file);
    case TargetProblem::SpecialFile:
      return Tr("\"%1\" is not a regular file (a device or other special file), so it is not "
                "replaced.")
          .arg(file);
    case TargetProblem::PermissionDenied:
      return Tr("The folder \"%1\" cannot be written to: permission denied.").arg(folder);
    case TargetProblem::ReadOnlyFileSystem:
      return Tr("The folder \"%1\" cannot be written to: read-only file system.").arg(folder);
    case TargetProblem::IsTheJobLog:
      return Tr("\"%1\" is the job log (or a file kept beside it), which holds the record of "
                "every job, so it is not replaced.")
          .arg(file);
  }
  // This is reached only for a value outside the enumerators, such as one cast from an integer.
  return Tr("\"%1\" cannot be written.").arg(file);
}

bool AnotherFolderHelps(TargetProblem problem) {
  switch (problem) {
    // These five are cleared by writing somewhere else. The six below are met at the name itself,
    // so another file name is the remedy.
    case TargetProblem::FolderMissing:
    case TargetProblem::FolderIsAFile:
    case TargetProblem::PermissionDenied:
    case TargetProblem::ReadOnlyFileSystem:
    case TargetProblem::PathTooLong:
      return true;
    case TargetProblem::NoFileName:
    case TargetProblem::LinkLoop:
    case TargetProblem::UnsafeLink:
    case TargetProblem::IsAFolder:
    case TargetProblem::SpecialFile:
    case TargetProblem::IsTheJobLog:
      return false;
  }
  return false;
}

}  // namespace serial_engraver
