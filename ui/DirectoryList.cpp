/*
 * Lists a folder as flat, indented entries: first its ancestors from the root down, then its own
 * subfolders one level deeper. Each entry stores the absolute folder it stands for. setPath
 * resolves and checks the folder with ReadProblem, and refills the list only when the folder is
 * new. showEvent refills from the remembered path whenever the list is shown again.
 */
#include "ui/DirectoryList.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <algorithm>

namespace serial_engraver {
namespace {

// Each entry keeps its absolute folder under this role, so entryPath reads it back without parsing
// the indented caption.
constexpr int kFolderRole = Qt::UserRole;
// Deep folders stop indenting here so that their names stay readable in the narrow list.
constexpr int kDeepestIndent = 8;

// Two spaces per level, capped: depth 3 gives 6 spaces, and depth 12 gives 16, the same as depth
// 8.
QString Indent(int depth) { return QString(2 * std::min(depth, kDeepestIndent), QLatin1Char(' ')); }

}  // namespace

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
}

QString DirectoryList::entryPath(const QListWidgetItem* entry) {
  return entry == nullptr ? QString() : entry->data(kFolderRole).toString();
}

QString DirectoryList::ReadProblem(const QString& folder) {
  const QFileInfo info(folder);
  if (!info.exists()) {
    // The checks run in this order, so a missing folder is never reported as a permission problem.
    return tr("the folder does not exist");
  }
  if (!info.isDir()) {
    return tr("it is not a folder");
  }
  // Both the read and the execute permission are required before the folder counts as listable.
  if (!info.isReadable() || !info.isExecutable()) {
    return tr("permission denied");
  }
  return {};
}

DirectoryList::Change DirectoryList::setPath(const QString& folder, QString* reason) {
  // A relative folder is resolved against the working directory, and cleaning drops "." parts,
  // ".." parts and any trailing separator, so two spellings of one folder compare equal below.
  const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
  const QString problem = ReadProblem(clean);
  if (!problem.isEmpty()) {
    if (reason != nullptr) {
      *reason = problem;
    }
    return Change::Failed;
  }
  // This comes after the read check, so a folder that has become unreadable reports Failed even
  // when it is the one shown.
  if (clean == path_) {
    return Change::Unchanged;
  }
  // The list is filled before path_ changes, so path() names the folder the entries describe.
  fill(clean);
  path_ = clean;
  return Change::Moved;
}

void DirectoryList::showEvent(QShowEvent* event) {
  // A folder that can no longer be read keeps its old entries rather than being emptied.
  if (!path_.isEmpty() && ReadProblem(path_).isEmpty()) {
    fill(path_);
  }
  QListWidget::showEvent(event);
}

void DirectoryList::fill(const QString& folder) {
  clear();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

  // The folder and its ancestors, from the root down.
  QStringList chain;
  // Walks up with cdUp to the root, prepending each step: for /home/a the chain is /, /home,
  // /home/a.
  for (QDir dir(folder);;) {
    chain.prepend(dir.absolutePath());
    if (dir.isRoot() || !dir.cdUp()) {
      break;
    }
  }
  int depth = 0;
  QListWidgetItem* current = nullptr;
  for (const QString& ancestor : chain) {
    // The root has no file name of its own, so it is shown by its path.
    const QString name = QDir(ancestor).isRoot() ? QDir::toNativeSeparators(ancestor)
                                                 : QFileInfo(ancestor).fileName();
    auto* entry = new QListWidgetItem(open, Indent(depth) + name, this);
    entry->setData(kFolderRole, ancestor);
    entry->setToolTip(QDir::toNativeSeparators(ancestor));
    current = entry;
    ++depth;
  }

  const QFileInfoList children =
      QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& child : children) {
    auto* entry = new QListWidgetItem(closed, Indent(depth) + child.fileName(), this);
    entry->setData(kFolderRole, QDir::cleanPath(child.absoluteFilePath()));
    entry->setToolTip(QDir::toNativeSeparators(child.absoluteFilePath()));
  }
  // current is the folder itself, the last ancestor added; the chain always holds at least that
  // folder.
  setCurrentItem(current);
  scrollToItem(current);
}

}  // namespace serial_engraver
