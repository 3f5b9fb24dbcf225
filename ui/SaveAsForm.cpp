/*
 * Builds the "File Save As" dialog and keeps the main window's OutputLocation in step with it.
 * ListDrives gathers the mounted volumes that IsUserVolume accepts, and ArrangeDrives puts home
 * first and makes sure the root is listed. The constructor lays out fixed-pixel widgets and
 * connects their signals only after the drive list is filled, so filling it opens no folder; load
 * does that. Choosing a drive, activating a folder and typing a name all end in openFolder or
 * useOpenedFolder, which rewrite location_.folder and file_path and emit directoryShown or
 * fileNameShown. driveIndex_ remembers the drive whose folder is open, so a drive that cannot be
 * read can be undone silently.
 */
#include "ui/SaveAsForm.h"

#include <QDir>
#include <QGuiApplication>
#include <QListWidgetItem>
#include <QScreen>
#include <QSet>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <algorithm>

#include "Version.h"
#include "rules/PathRules.h"
#include "ui/ClassicFonts.h"
#include "ui/ProblemBox.h"
#include "ui/QtText.h"

namespace serial_engraver {
namespace {

// addItem(text, root) stores the root as user data under Qt::UserRole, so itemData(i, kRootRole)
// reads it back.
constexpr int kRootRole = Qt::UserRole;

// Where removable and extra drives are mounted on Linux desktops.
bool UnderMountFolder(const QString& root) {
  // Each prefix ends in "/", so only folders beneath them match: "/mnt" itself and "/mediafiles"
  // do not.
  static const QStringList prefixes{QStringLiteral("/media/"), QStringLiteral("/run/media/"),
                                    QStringLiteral("/mnt/")};
  return std::any_of(prefixes.begin(), prefixes.end(),
                     [&root](const QString& prefix) { return root.startsWith(prefix); });
}

}  // namespace

bool IsUserVolume(const QString& rootPath, const QByteArray& fileSystemType) {
  // The root is accepted whatever its file system type, before the prefix test, which it would
  // fail.
  if (rootPath == QLatin1String("/")) {
    return true;
  }
  // Kernel and memory file systems never hold a user's files.
  static const QSet<QByteArray> pseudo{
      "autofs", "binfmt_misc", "bpf",      "cgroup",     "cgroup2",   "configfs", "debugfs",
      "devpts", "devtmpfs",    "efivarfs", "fusectl",    "hugetlbfs", "mqueue",   "nsfs",
      "proc",   "pstore",      "ramfs",    "securityfs", "sysfs",     "tmpfs",    "tracefs"};
  // For example, a tmpfs mounted under /run/media is refused, and an ext4 volume at /opt fails the
  // prefix test.
  return UnderMountFolder(rootPath) && !pseudo.contains(fileSystemType);
}

QList<DriveEntry> ListDrives() {
  // Cleaned so that it compares exactly with each volume's cleaned root: "/home/u/" and "/home/u"
  // are the same folder.
  const QString home = QDir::cleanPath(QDir::homePath());
  QList<DriveEntry> volumes;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    const QString root = QDir::cleanPath(volume.rootPath());
    // A volume mounted at home is skipped because home gets its own first entry; a volume that is
    // not ready is also skipped.
    if (!volume.isValid() || !volume.isReady() || root == home ||
        !IsUserVolume(root, volume.fileSystemType())) {
      continue;
    }
    // Shown as "/media/u/USB [LABEL]", or as the bare root when the volume has no name.
    const QString label = volume.name();
    volumes.append(
        {label.isEmpty() ? root : root + QStringLiteral(" [") + label + QLatin1Char(']'), root});
  }
  return ArrangeDrives(home, volumes);
}

QList<DriveEntry> ArrangeDrives(const QString& home, QList<DriveEntry> volumes) {
  // Removed here as well, since this function can be given any list, not only the one from
  // ListDrives.
  volumes.removeIf([&home](const DriveEntry& volume) { return volume.root == home; });
  // Sorting by the root text puts "/" before every other root, since it is a prefix of all of
  // them.
  std::sort(volumes.begin(), volumes.end(),
            [](const DriveEntry& a, const DriveEntry& b) { return a.root < b.root; });

  // The root folder is always a drive, also where it is no mount point of its own
  // (a chroot, a container).
  const QString root = QStringLiteral("/");
  // When home is "/", the home entry already opens the root, so it is not listed twice.
  if (home != root &&
      std::none_of(volumes.begin(), volumes.end(),
                   [&root](const DriveEntry& volume) { return volume.root == root; })) {
    volumes.prepend({root, root});
  }
  // Home is always entry 0, which load and DriveIndexOf fall back to.
  QList<DriveEntry> drives{
      {home + QStringLiteral(" [") + SaveAsForm::tr("home") + QLatin1Char(']'), home}};
  drives.append(volumes);
  return drives;
}

SaveAsForm::SaveAsForm(OutputLocation& location, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      location_(location),
      drive_(new QComboBox(this)),
      dir_(new DirectoryList(this)),
      label_(new QLabel(tr("File Name"), this)),
      fileName_(new QLineEdit(this)),
      done_(new QPushButton(tr("DONE"), this)) {
  setObjectName(QStringLiteral("SaveAsForm"));
  setWindowTitle(tr("File Save As"));
  // Closed from its title bar the dialog is discarded; the main window makes a new one.
  setAttribute(Qt::WA_DeleteOnClose);
  // The classic toolkit font, so that "File Name" fits its 49-pixel label.
  setFont(ClassicFont(QStringLiteral("MS Sans Serif"), 8));
  // All sizes and positions are fixed pixels; without a primary screen the window is not moved.
  resize(312, 208);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }

  drive_->setObjectName(QStringLiteral("Drive1"));
  drive_->setGeometry(8, 8, 297, 21);
  for (const DriveEntry& entry : ListDrives()) {
    drive_->addItem(entry.text, entry.root);
  }
  // No handler is connected yet, so selecting the entry opens nothing.
  drive_->setCurrentIndex(0);

  dir_->setObjectName(QStringLiteral("Dir1"));
  dir_->setGeometry(8, 32, 297, 96);
  // The list is drawn on the button colour instead of the usual white base.
  QPalette face = dir_->palette();
  face.setColor(QPalette::Base, face.color(QPalette::Button));
  dir_->setPalette(face);

  label_->setObjectName(QStringLiteral("Label8"));
  label_->setGeometry(8, 136, 49, 17);
  label_->setAlignment(Qt::AlignRight | Qt::AlignTop);

  fileName_->setObjectName(QStringLiteral("FileName1"));
  fileName_->setGeometry(64, 136, 241, 19);

  done_->setObjectName(QStringLiteral("Command1"));
  done_->setGeometry(8, 168, 297, 33);

  connect(drive_, &QComboBox::currentIndexChanged, this, &SaveAsForm::onDriveChanged);
  connect(dir_, &QListWidget::itemActivated, this, &SaveAsForm::onFolderActivated);
  connect(fileName_, &QLineEdit::textChanged, this, &SaveAsForm::onFileNameChanged);
  // DONE only hides the dialog, so it and its entries remain; closing it from the title bar
  // deletes it instead.
  connect(done_, &QPushButton::clicked, this, &QWidget::hide);
}

void SaveAsForm::load(const QString& lastFileName) {
  const QString home = QDir::cleanPath(QDir::homePath());
  // Made again after it was closed from its title bar, the dialog opens the folder
  // chosen before: START writes there, and Directory keeps showing it.
  const QString chosen = location_.folder;
  fileName_->setText(lastFileName);
  // A null reason keeps the failure of the earlier folder silent: it falls back to home. An
  // earlier folder equal to home takes the home path below.
  if (!chosen.isEmpty() && chosen != home && openFolder(chosen, nullptr)) {
    selectDriveQuietly(DriveIndexOf(chosen));
    return;
  }
  // Set before home is tried, so the location names home even if home cannot be opened.
  location_.folder = home;

  QString reason;
  if (openFolder(home, &reason)) {
    return;
  }
  // The home folder cannot be read: open the first drive that can, then say so.
  for (int i = 0; i < drive_->count(); ++i) {
    if (openFolder(drive_->itemData(i, kRootRole).toString(), nullptr)) {
      selectDriveQuietly(i);
      break;
    }
  }
  // The reason is home's own, reported after the drive attempt so that the message can name the
  // folder that stays open.
  reportUnreadable(QDir::toNativeSeparators(home), reason);
}

void SaveAsForm::onDriveChanged(int index) {
  // The index is -1 when the selector has no current entry.
  if (index < 0) {
    return;
  }
  const QString root = drive_->itemData(index, kRootRole).toString();
  QString reason;
  if (!openFolder(root, &reason)) {
    // The earlier drive is put back without re-entering this handler.
    selectDriveQuietly(driveIndex_);
    reportUnreadable(drive_->itemText(index), reason);
    return;
  }
  driveIndex_ = index;
  location_.folder = dir_->path();
  emit directoryShown(location_.folder);
}

void SaveAsForm::onFolderActivated(QListWidgetItem* entry) {
  // An entry that has no folder gives an empty path and is ignored.
  const QString folder = DirectoryList::entryPath(entry);
  QString reason;
  if (!folder.isEmpty() && !openFolder(folder, &reason)) {
    reportUnreadable(QDir::toNativeSeparators(folder), reason);
  }
}

bool SaveAsForm::openFolder(const QString& folder, QString* reason) {
  // Unchanged means the folder is already shown and counts as success without touching location_;
  // only Failed returns false.
  switch (dir_->setPath(folder, reason)) {
    case DirectoryList::Change::Moved:
      useOpenedFolder();
      return true;
    case DirectoryList::Change::Unchanged:
      return true;
    case DirectoryList::Change::Failed:
      break;
  }
  return false;
}

void SaveAsForm::useOpenedFolder() {
  const QString folder = dir_->path();
  // The path is rebuilt from the new folder and the current name, so file_path never points into
  // the old folder.
  location_.file_path =
      FromStd(ComposeOutputPath(folder.toStdString(), fileName_->text().toStdString()));
  location_.folder = folder;
  emit directoryShown(folder);
}

void SaveAsForm::onFileNameChanged(const QString& text) {
  const QString clean = FromStd(SanitizeFileName(text.toStdString()));
  if (clean != text) {
    // The cursor stays after the characters it followed; dropped ones close up.
    const int cursor = fileName_->cursorPosition();
    const QString before = FromStd(SanitizeFileName(text.left(cursor).toStdString()));
    fileName_->setText(clean);  // runs this handler again, nested, with the clean text
    fileName_->setCursorPosition(static_cast<int>(before.size()));
  }
  // After a nested call this runs twice: first in the nested call with the clean text, then here
  // in the outer one.
  location_.file_path =
      FromStd(ComposeOutputPath(dir_->path().toStdString(), fileName_->text().toStdString()));
  emit fileNameShown(fileName_->text());
}

void SaveAsForm::reportUnreadable(const QString& what, const QString& reason) {
  const QString title = FromStd(kProgramName);
  const QString opening = tr("\"%1\" cannot be opened: %2.").arg(what, reason);
  const QString staying =
      dir_->path().isEmpty()
          ? tr("No folder could be opened. Check the home folder and the mounted drives.")
          : tr("The folder \"%1\" stays chosen. Choose another drive or folder.")
                .arg(QDir::toNativeSeparators(dir_->path()));
  // While the dialog is hidden, as during load, the message is parented to the main window
  // instead.
  ShowProblem(isVisible() ? this : parentWidget(), title,
              opening + QStringLiteral("\n\n") + staying);
}

int SaveAsForm::DriveIndexOf(const QString& folder) const {
  // For example, with "/home/u", "/" and "/media/u/USB" listed, "/media/u/USB/jobs" lies inside
  // "/" (size 1) and "/media/u/USB" (size 12), and the longer root wins.
  int best = 0;
  qsizetype longest = -1;
  for (int i = 0; i < drive_->count(); ++i) {
    const QString root = drive_->itemData(i, kRootRole).toString();
    // A "/" is appended to a root without one, so "/media/u/USB2" does not count as inside
    // "/media/u/USB"; "/" itself holds any absolute path.
    const bool inside =
        folder == root ||
        folder.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
    if (inside && root.size() > longest) {
      best = i;
      longest = root.size();
    }
  }
  return best;
}

void SaveAsForm::selectDriveQuietly(int index) {
  // Blocking the selector's signals until the end of the scope keeps onDriveChanged from running,
  // so driveIndex_ is set by hand.
  const QSignalBlocker quiet(drive_);
  drive_->setCurrentIndex(index);
  driveIndex_ = index;
}

}  // namespace serial_engraver
