/*
 * Puts two message boxes in front of replacing a job log that cannot be used. The first is the
 * refusal with a Start a New Log... button. The second is a question that sets the old log aside
 * only when confirmed. Every box is built by Box, deletes itself when closed and blocks the whole
 * application while shown. All are opened with show(), so the functions return at once and the
 * work happens in the button handlers. The caller's callback runs only after the log was really
 * set aside.
 */
#include "ui/NewLogOffer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <system_error>
#include <utility>
#include <variant>

#include "job/SetLogAside.h"
#include "ui/ProblemBox.h"

namespace serial_engraver {
namespace {

// Translations use the context NewLogOffer, since these free functions belong to no class.
QString tr(const char* text) { return QCoreApplication::translate("NewLogOffer", text); }

QString NativePath(const std::filesystem::path& path) {
  return QDir::toNativeSeparators(QFile::decodeName(path.c_str()));
}

// The box starts without buttons, so each caller adds its own labelled ones. The object name lets
// each kind of box be found by name.
QMessageBox* Box(QMessageBox::Icon icon, const QString& title, const QString& text,
                 const char* name, QWidget* parent) {
  auto* box = new QMessageBox(icon, title, text, QMessageBox::NoButton, parent);
  box->setObjectName(QLatin1String(name));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::ApplicationModal);
  return box;
}

void SetAside(QWidget* parent, const QString& title, const std::filesystem::path& log,
              const std::function<void()>& done) {
  const job::SetAsideOutcome outcome = job::SetLogAside(log);
  // On failure the operator sees the system error and the path it concerned. done is not called,
  // so the caller's state stays as it was.
  if (const auto* failed = std::get_if<job::SetAsideFailed>(&outcome)) {
    ShowProblem(
        parent, title,
        tr("The job log %1 could not be set aside: %2 (%3). Nothing was changed.")
            .arg(NativePath(log),
                 QString::fromStdString(std::generic_category().message(failed->system_error)),
                 NativePath(failed->path)));
    return;
  }
  const auto& moved = std::get<job::SetAside>(outcome);
  QMessageBox* told =
      Box(QMessageBox::Information, title,
          tr("The old job log is now %1.\n\nA new, empty job log is made at %2 when you press "
             "START.")
              .arg(NativePath(moved.log), NativePath(log)),
          "LogSetAside", parent);
  told->addButton(QMessageBox::Ok)->setText(tr("&OK"));
  told->show();
  // This runs as soon as the notice is shown, not when OK is pressed.
  done();
}

}  // namespace

void AskToSetLogAside(QWidget* parent, const QString& title, const std::filesystem::path& log,
                      std::function<void()> setAside) {
  QMessageBox* question = Box(
      QMessageBox::Question, title,
      tr("Set the job log %1 aside and start a new one?\n\nThe old log is renamed in its folder "
         "(to a name ending in .damaged and the date and time) and kept as it is. The new log "
         "knows none of the numbers engraved before: START cannot warn you before they are "
         "engraved again.")
          .arg(NativePath(log)),
      "SetLogAsideQuestion", parent);
  QPushButton* confirm = question->addButton(tr("&Set Aside"), QMessageBox::AcceptRole);
  confirm->setObjectName(QStringLiteral("SetLogAside"));
  QPushButton* cancel = question->addButton(QMessageBox::Cancel);
  cancel->setText(tr("&Cancel"));
  // Cancel is both the default and the escape button, so Enter or Esc never sets a log aside by
  // accident.
  question->setDefaultButton(cancel);
  question->setEscapeButton(cancel);
  // The values are captured by copy because the handler runs after this function has returned. The
  // connection ends when the question box is deleted on close.
  QObject::connect(confirm, &QPushButton::clicked, question,
                   [parent, title, log, setAside] { SetAside(parent, title, log, setAside); });
  question->show();
}

QMessageBox* OfferNewLog(QWidget* parent, const QString& title, const QString& refusal,
                         const std::filesystem::path& log, std::function<void()> setAside) {
  // A warning box as every refusal is, with one more way out.
  QMessageBox* box = Box(QMessageBox::Warning, title, refusal, kProblemBoxName, parent);
  QPushButton* newLog = box->addButton(tr("Start a &New Log..."), QMessageBox::ActionRole);
  newLog->setObjectName(QStringLiteral("StartNewLog"));
  QPushButton* ok = box->addButton(QMessageBox::Ok);
  ok->setText(tr("&OK"));
  // OK is the default and the escape button, so Enter or Esc only dismisses the refusal.
  box->setDefaultButton(ok);
  box->setEscapeButton(ok);
  QObject::connect(newLog, &QPushButton::clicked, box, [parent, title, log, setAside] {
    AskToSetLogAside(parent, title, log, setAside);
  });
  box->show();
  return box;
}

}  // namespace serial_engraver
