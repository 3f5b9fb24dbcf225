// "File Save As", the output location dialog: a drive, a folder on it and a file
// name. It keeps the chosen folder and the full output path in an OutputLocation
// owned by the main window, and reports the file name and the folder so that the
// main window's SaveTo and Directory labels show them.
//
// This host has no drive letters: the drive selector lists the home folder first,
// then the mounted file systems a user would pick. The home folder stands for the
// default directory and for the fallback drive.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "ui/DirectoryList.h"

class QListWidgetItem;

namespace serial_engraver {

// What START reads: the chosen folder and the full path of the output file.
struct OutputLocation {
  QString folder;  // as the directory list reports it: "/" or a folder without trailing "/"
  QString file_path;  // the folder, "/", the file name (two separators in the root)
};

// One entry of the drive selector: the text shown and the folder it opens.
struct DriveEntry {
  QString text;
  QString root;
};

// Whether a mounted file system is one a user would pick to save on: the root,
// removable media under /media and /run/media, and /mnt; no pseudo file systems.
[[nodiscard]] bool IsUserVolume(const QString& rootPath, const QByteArray& fileSystemType);

// The drive selector's entries: the home folder, then the user's mounted volumes.
[[nodiscard]] QList<DriveEntry> ListDrives();

// The home folder first, then the volumes by their folder, with the root folder
// among them even where it is no mount point (a chroot, a container), so that a
// folder can always be opened. A volume at the home folder is not listed again.
[[nodiscard]] QList<DriveEntry> ArrangeDrives(const QString& home, QList<DriveEntry> volumes);

class SaveAsForm : public QWidget {
  Q_OBJECT

 public:
  // The file name given to the first program file.
  static constexpr const char* kDefaultFileName = "Engraving_M2.GC";

  explicit SaveAsForm(OutputLocation& location, QWidget* parent = nullptr);

  // Opens the home folder (or, when the dialog is made again, the folder chosen
  // before) and puts `lastFileName` (the SaveTo caption) back in the file-name box.
  void load(const QString& lastFileName);

  [[nodiscard]] QString fileName() const { return fileName_->text(); }
  void setFileName(const QString& name) { fileName_->setText(name); }

 signals:
  // The file name to show in SaveTo.
  void fileNameShown(const QString& name);
  // The folder to show in Directory (shortened caption, whole path as tool tip).
  void directoryShown(const QString& folder);

 private:
  void onDriveChanged(int index);
  void onFolderActivated(QListWidgetItem* entry);
  void onFileNameChanged(const QString& text);
  // The folder now open in the list becomes the output folder: the full path
  // follows it and Directory shows it.
  void useOpenedFolder();
  // Opens `folder` in the list and, when it moved, uses it as the output folder.
  [[nodiscard]] bool openFolder(const QString& folder, QString* reason);
  void reportUnreadable(const QString& what, const QString& reason);
  void selectDriveQuietly(int index);
  // The drive entry whose folder holds folder (the longest such root), else the first.
  [[nodiscard]] int DriveIndexOf(const QString& folder) const;

  OutputLocation& location_;
  QComboBox* drive_;
  DirectoryList* dir_;
  QLabel* label_;
  QLineEdit* fileName_;
  QPushButton* done_;
  int driveIndex_ = 0;  // the entry whose folder is open, restored when another cannot be read
};

}  // namespace serial_engraver
