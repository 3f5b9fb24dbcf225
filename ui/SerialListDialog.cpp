/*
 * Builds the Serials from a List dialog: two radio buttons choose between counting and a file of
 * serials, with the file path and the CSV column in an indented pane below. A change to the On
 * button, the path or the column calls readList. readList reads the file through
 * ReadSerialListFile, keeps the serials in texts_ and the reason for any refusal in problem_, and
 * updates the summary. problem() returns that stored reason, and take() hands the typed choice and
 * the serials read to the chosen callback.
 */
#include "ui/SerialListDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

#include "ui/ObjectNames.h"

namespace serial_engraver {
namespace {

namespace names = object_names;

// The reader's words end so for a job refused; the dialog writes nothing either way.
const QString kNothingWritten = QStringLiteral("; nothing was written");

}  // namespace

SerialListDialog::SerialListDialog(const SerialListChoice& current, Chosen chosen, QWidget* parent)
    : OptionDialog(tr("Serials from a List"), names::kSerialListDialog, names::kSerialListProblem,
                   parent),
      chosen_(std::move(chosen)) {
  auto* about = new QLabel(
      tr("The shop's systems may hand over the serials to engrave: START then engraves the "
         "list's serials in order, one a part, instead of counting from the Starting Number "
         "(the Serial Format and the Fixed Number of Digits are not used). The file is read "
         "again at every START."),
      this);
  about->setWordWrap(true);

  off_ = new QRadioButton(tr("&Off: count from the Starting Number"), this);
  off_->setObjectName(QLatin1String(names::kSerialListOff));
  on_ = new QRadioButton(tr("&List of serials from a file:"), this);
  on_->setObjectName(QLatin1String(names::kSerialListOn));

  // Shown with native separators; typed() converts them back before the path is used.
  file_ = new QLineEdit(QDir::toNativeSeparators(current.file), this);
  file_->setObjectName(QLatin1String(names::kSerialListFile));
  file_->setPlaceholderText(tr("one serial per line, or a CSV file with a header row"));
  auto* browse = new QPushButton(tr("&Browse..."), this);
  browse->setObjectName(QLatin1String(names::kSerialListBrowse));
  browse->setAutoDefault(false);
  connect(browse, &QPushButton::clicked, this, &SerialListDialog::browse);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(file_, 1);
  fileRow->addWidget(browse);

  column_ = new QLineEdit(current.column, this);
  column_->setObjectName(QLatin1String(names::kSerialListColumn));
  column_->setPlaceholderText(tr("none: one serial per line"));
  auto* columnRow = new QFormLayout;
  columnRow->addRow(tr("CSV &column:"), column_);

  summary_ = new QLabel(this);
  summary_->setObjectName(QLatin1String(names::kSerialListSummary));

  auto* pane = new QVBoxLayout;
  // A left margin indents the file pane under the On button.
  pane->setContentsMargins(24, 0, 0, 0);
  pane->addLayout(fileRow);
  pane->addLayout(columnRow);
  pane->addWidget(summary_);

  (current.chosen() ? on_ : off_)->setChecked(true);
  addContent(about);
  addContent(off_);
  addContent(on_);
  addContent(pane);
  // on_ emits toggled both when it is checked and when off_ takes over, so this one connection
  // covers both radio buttons.
  connect(on_, &QRadioButton::toggled, this, &SerialListDialog::readList);
  connect(file_, &QLineEdit::textChanged, this, &SerialListDialog::readList);
  connect(column_, &QLineEdit::textChanged, this, &SerialListDialog::readList);
  readList();
}

void SerialListDialog::browse() {
  auto* files = new QFileDialog(this, tr("List of Serials"));
  files->setObjectName(QLatin1String(names::kSerialListBrowseDialog));
  // open() does not block, so the file dialog deletes itself when it closes.
  files->setAttribute(Qt::WA_DeleteOnClose);
  files->setFileMode(QFileDialog::ExistingFile);
  files->setNameFilters({tr("Lists of serials (*.csv *.txt)"), tr("All files (*)")});
  // A typed path starts the browser in that file's folder; with an empty path the browser's own
  // default folder is used.
  const QString typedFile = QDir::fromNativeSeparators(file_->text().trimmed());
  if (!typedFile.isEmpty()) {
    files->setDirectory(QFileInfo(typedFile).absolutePath());
  }
  connect(files, &QFileDialog::fileSelected, this, [this](const QString& file) {
    file_->setText(QDir::toNativeSeparators(file));
    // Picking a file also switches to the list; both the new text and the toggle run readList.
    on_->setChecked(true);
  });
  files->open();
}

SerialListChoice SerialListDialog::typed() const {
  if (!on_->isChecked()) {
    // Off gives back a default choice, and the path and column left in the fields are not used.
    return {};
  }
  // Whitespace around the path and the column is dropped.
  return {QDir::fromNativeSeparators(file_->text().trimmed()), column_->text().trimmed()};
}

void SerialListDialog::readList() {
  const SerialListChoice choice = typed();
  // The path and the column can be edited only while the list is chosen.
  file_->setEnabled(on_->isChecked());
  column_->setEnabled(on_->isChecked());
  // Cleared before each read, so a failed read leaves no serials and no reason from an earlier
  // file.
  texts_.clear();
  problem_.clear();
  // On with no usable file is a problem of its own, and the file is not read.
  if (on_->isChecked() && !choice.chosen()) {
    problem_ = tr("Choose the file that lists the serials.");
  } else if (choice.chosen()) {
    problem_ = ReadSerialListFile(choice, texts_);
    // The reader's words about nothing being written are cut off, since this dialog writes
    // nothing.
    if (problem_.endsWith(kNothingWritten)) {
      problem_.chop(kNothingWritten.size());
    }
  }
  summary_->setText(SerialListSummary(texts_));
  // problem_ is already set, so the recheck sees the reason from this read.
  recheck();
}

QString SerialListDialog::problem() const { return problem_; }

// texts_ holds the serials from the last readList, which ran on the last change to any field.
void SerialListDialog::take() { chosen_(typed(), texts_); }

}  // namespace serial_engraver
