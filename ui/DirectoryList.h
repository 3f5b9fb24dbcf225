// The directory list of the output location dialog: the folders from the root down
// to the current one, then the current folder's subfolders. Activating an entry
// (double-click or Enter) asks the dialog to open it; the list itself only shows.
#pragma once

#include <QCoreApplication>
#include <QListWidget>
#include <QString>

namespace serial_engraver {

class DirectoryList : public QListWidget {
  Q_DECLARE_TR_FUNCTIONS(DirectoryList)

 public:
  enum class Change { Moved, Unchanged, Failed };

  explicit DirectoryList(QWidget* parent = nullptr);

  // Shows `folder`. Setting the folder already shown changes nothing. A folder
  // that cannot be read leaves the list as it was, and `reason` says why.
  Change setPath(const QString& folder, QString* reason);

  // The folder shown: "/" for the root, any other folder without a trailing "/".
  // Empty until a folder has been set.
  [[nodiscard]] QString path() const { return path_; }

  // The folder an entry stands for.
  [[nodiscard]] static QString entryPath(const QListWidgetItem* entry);

  // Why `folder` cannot be listed, or an empty text when it can.
  [[nodiscard]] static QString ReadProblem(const QString& folder);

 protected:
  // Lists the folder afresh each time the dialog is shown: folders may have come
  // and gone meanwhile.
  void showEvent(QShowEvent* event) override;

 private:
  void fill(const QString& folder);

  QString path_;
};

}  // namespace serial_engraver
