/*
 * Lets the user pick where START records jobs: the usual file, another file, or a server address,
 * one radio button each. The checked option decides both what typed() returns and which check
 * check() runs: an empty path for the usual file, the file's path, or the address text. problem()
 * turns the check's result into the sentence shown, and take() hands typed() to the caller's
 * callback. The constructor checks the option matching the location it is given, so an empty path
 * reopens on the usual file.
 */
#include "ui/JobLogLocationDialog.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <string>
#include <utility>

#include "joblog/LogLocation.h"
#include "joblog/ServerAddress.h"
#include "ui/JobLogLocationSetting.h"
#include "ui/ObjectNames.h"

namespace serial_engraver {
namespace {

namespace names = object_names;

// Entries that belong to an option sit under it, indented.
constexpr int kIndent = 22;

// Shows a path as text: decodeName reads its bytes in the local file-name encoding, and the
// separators become the platform's.
QString NativeName(const std::filesystem::path& path) {
  return QDir::toNativeSeparators(QFile::decodeName(path.c_str()));
}

// The reverse of NativeName: the text is encoded back into local file-name bytes.
std::filesystem::path PathOf(const QString& text) {
  return std::filesystem::path(QFile::encodeName(text).toStdString());
}

}  // namespace

JobLogLocationDialog::JobLogLocationDialog(
    const std::filesystem::path& location,
    std::function<void(const std::filesystem::path&)> chosen, QWidget* parent)
    : OptionDialog(tr("Job Log Location"), names::kJobLogLocationDialog,
                   names::kLogLocationProblem, parent),
      chosen_(std::move(chosen)) {

  auto* about = new QLabel(
      tr("START records every job here and refuses numbers that were engraved before. The "
         "next-number hint and the Job Log window read from the same place."),
      this);
  about->setWordWrap(true);

  usual_ = new QRadioButton(tr("The &usual file"), this);
  usual_->setObjectName(QLatin1String(names::kLogUsualFile));
  // DefaultLogPath may be empty; the label then says there is no home folder instead of showing a
  // path.
  const std::filesystem::path usualPath = joblog::DefaultLogPath();
  auto* usualPlace = new QLabel(
      usualPath.empty() ? tr("(none: there is no home folder)") : NativeName(usualPath), this);
  usualPlace->setTextInteractionFlags(Qt::TextSelectableByMouse);
  usualPlace->setWordWrap(true);

  file_ = new QRadioButton(tr("Another &file:"), this);
  file_->setObjectName(QLatin1String(names::kLogOtherFile));
  path_ = new QLineEdit(this);
  path_->setObjectName(QLatin1String(names::kLogFilePath));
  path_->setPlaceholderText(tr("/srv/shop/jobs.sqlite"));
  browse_ = new QPushButton(tr("&Browse..."), this);
  browse_->setObjectName(QLatin1String(names::kLogBrowse));

  server_ = new QRadioButton(tr("A shared registry on a &server (PostgreSQL):"), this);
  server_->setObjectName(QLatin1String(names::kLogOnServer));
  address_ = new QLineEdit(this);
  address_->setObjectName(QLatin1String(names::kLogServerAddress));
  address_->setPlaceholderText(QStringLiteral("postgresql://station@db.shop.lan/serials"));
  auto* serverNote = new QLabel(
      tr("Every station that records on the same registry is kept from engraving a number "
         "another has engraved. Leave the password out of the address: it comes from your "
         "password file (~/.pgpass) or PGPASSWORD, and this program never keeps it."),
      this);
  serverNote->setWordWrap(true);

  // The group keeps only one of the three options checked, and each toggle re-enables the entries
  // under them.
  auto* places = new QButtonGroup(this);
  for (QRadioButton* option : {usual_, file_, server_}) {
    places->addButton(option);
    connect(option, &QRadioButton::toggled, this, &JobLogLocationDialog::enableEntries);
  }
  // The starting option follows the location: empty means the usual file, a server address fills
  // the address entry, and anything else fills the path entry.
  if (location.empty()) {
    usual_->setChecked(true);
  } else if (joblog::IsServerAddress(location.native())) {
    server_->setChecked(true);
    address_->setText(QFile::decodeName(location.c_str()));
  } else {
    file_->setChecked(true);
    path_->setText(NativeName(location));
  }
  enableEntries();
  connect(browse_, &QPushButton::clicked, this, &JobLogLocationDialog::browse);

  // Each option's own rows get a left margin of kIndent so that they sit under it.
  const auto indented = [](QLayout* inner) {
    inner->setContentsMargins(kIndent, 0, 0, 0);
    return inner;
  };
  auto* usualRow = new QVBoxLayout;
  usualRow->addWidget(usualPlace);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(path_, 1);
  fileRow->addWidget(browse_);
  auto* serverRows = new QVBoxLayout;
  serverRows->addWidget(address_);
  serverRows->addWidget(serverNote);

  addContent(about);
  addContent(usual_);
  addContent(indented(usualRow));
  addContent(file_);
  addContent(indented(fileRow));
  addContent(server_);
  addContent(indented(serverRows));
  setMinimumWidth(480);
  for (QRadioButton* option : {usual_, file_, server_}) {
    watch(option);
  }
  watch(path_);
  watch(address_);
  recheck();
}

// Only the checked option's entries can be edited. The others keep their text, so switching back
// finds it again.
void JobLogLocationDialog::enableEntries() {
  path_->setEnabled(file_->isChecked());
  browse_->setEnabled(file_->isChecked());
  address_->setEnabled(server_->isChecked());
}

void JobLogLocationDialog::browse() {
  // Opened with open(), so browse returns at once; WA_DeleteOnClose frees the dialog when it
  // closes.
  auto* files = new QFileDialog(this, tr("Job Log File"));
  files->setObjectName(QLatin1String(names::kLogBrowseDialog));
  files->setAttribute(Qt::WA_DeleteOnClose);
  // A file that does not exist yet is fine: START makes it.
  files->setAcceptMode(QFileDialog::AcceptSave);
  // AnyFile with DontConfirmOverwrite lets an existing log be chosen without an overwrite prompt,
  // and a name typed without a suffix gets .sqlite.
  files->setFileMode(QFileDialog::AnyFile);
  files->setOption(QFileDialog::DontConfirmOverwrite);
  files->setNameFilters({tr("Job logs (*.sqlite)"), tr("All files (*)")});
  files->setDefaultSuffix(QStringLiteral("sqlite"));
  const QString typed = QDir::fromNativeSeparators(path_->text().trimmed());
  const std::filesystem::path usual = joblog::DefaultLogPath();
  // Starts in the folder of an absolute typed path with that file selected, else in the usual
  // file's folder, else wherever QFileDialog starts by default.
  if (!typed.isEmpty() && QFileInfo(typed).isAbsolute()) {
    files->setDirectory(QFileInfo(typed).absolutePath());
    files->selectFile(typed);
  } else if (!usual.empty()) {
    files->setDirectory(QFile::decodeName(usual.parent_path().c_str()));
  }
  // Choosing a file also checks Another file, so the chosen path is what typed() returns.
  connect(files, &QFileDialog::fileSelected, this, [this](const QString& file) {
    path_->setText(QDir::toNativeSeparators(file));
    file_->setChecked(true);
  });
  files->open();
}

// The text is trimmed in both cases. The file path gets / separators and local encoding, and the
// address is taken as UTF-8 bytes. With the usual file checked the result is empty, which the
// constructor reads back as the usual file.
std::filesystem::path JobLogLocationDialog::typed() const {
  if (file_->isChecked()) {
    return PathOf(QDir::fromNativeSeparators(path_->text().trimmed()));
  }
  if (server_->isChecked()) {
    return address_->text().trimmed().toStdString();
  }
  return {};
}

// The usual file has nothing to check, so it always gives None.
LogLocationProblem JobLogLocationDialog::check() const {
  if (file_->isChecked()) {
    return CheckLogFile(typed());
  }
  if (server_->isChecked()) {
    return CheckLogServer(typed().native());
  }
  return LogLocationProblem::None;
}

QString JobLogLocationDialog::problem() const { return problemText(check()); }

QString JobLogLocationDialog::problemText(LogLocationProblem problem) const {
  switch (problem) {
    case LogLocationProblem::None:
      return {};
    case LogLocationProblem::EmptyPath:
      return tr("Give the file to record the jobs in, or choose it with Browse...");
    case LogLocationProblem::RelativePath:
      return tr("Give the whole path of the file, from / (for example /srv/shop/jobs.sqlite), "
                "or choose it with Browse...");
    case LogLocationProblem::ServerInFileField:
      return tr("This is a server's address, not a file: choose \"A shared registry on a "
                "server\" for it.");
    case LogLocationProblem::Folder: {
      // Rebuilt from the entry so that the message shows what was typed: "/srv/shop/" gives
      // "/srv/shop is a folder ... for example /srv/shop/jobs.sqlite", since cleanPath drops the
      // trailing slash.
      const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(path_->text().trimmed()));
      return tr("%1 is a folder. Give a file in it to record the jobs in, for example %2.")
          .arg(QDir::toNativeSeparators(folder),
               QDir::toNativeSeparators(folder + QStringLiteral("/jobs.sqlite")));
    }
    case LogLocationProblem::NotServerAddress:
      return tr("A server's address begins with postgresql:// (for example "
                "postgresql://station@db.shop.lan/serials).");
    case LogLocationProblem::UnreadableAddress:
      // The address is not repeated: it may hold a password.
      return tr("This server address cannot be read. Write it as "
                "postgresql://user@host:port/database, for example "
                "postgresql://station@db.shop.lan/serials.");
    case LogLocationProblem::HoldsPassword:
      return tr("This address holds a password, which would be kept in clear in the settings "
                "file, so it is not taken. Leave the password out of the address and put it in "
                "your password file (~/.pgpass, or the file PGPASSFILE names) or in PGPASSWORD.");
    case LogLocationProblem::NoDatabase:
      return tr("This address names no database. Write it as "
                "postgresql://user@host:port/database, for example "
                "postgresql://station@db.shop.lan/serials.");
  }
  // Reached only for a value outside the listed enumerators.
  return {};
}

// An empty path here means the usual file.
void JobLogLocationDialog::take() { chosen_(typed()); }

}  // namespace serial_engraver
