/*
 * Asks the operator before a new, empty job log is made at a chosen place, and makes it only on
 * Yes. The wording differs for a database address and for a file. The box is shown without waiting
 * and deletes itself when closed, so the made callback is the caller's only signal that the log
 * now exists.
 */
#include "ui/NewLogQuestion.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <variant>

#include "job/CreateLog.h"
#include "joblog/ServerAddress.h"
#include "ui/JobLogWords.h"
#include "ui/ObjectNames.h"
#include "ui/ProblemBox.h"

namespace serial_engraver {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("NewLogQuestion", text); }

}  // namespace

QMessageBox* AskToMakeLog(QWidget* parent, const QString& title, const std::filesystem::path& log,
                          std::function<void()> made) {
  // A server address gets the database wording; any other path gets the file wording.
  const bool server = joblog::IsServerAddress(log.native());
  const QString where =
      server ? tr("The database %1 holds no job log yet.").arg(LogDisplayName(log))
             : tr("There is no job log at %1.").arg(LogDisplayName(log));
  auto* box = new QMessageBox(QMessageBox::Question, title, tr("Make a new, empty job log here?"),
                              QMessageBox::NoButton, parent);
  box->setObjectName(QLatin1String(object_names::kMakeNewLogQuestion));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::ApplicationModal);
  box->setInformativeText(
      tr("%1\n\nA new job log knows none of the numbers engraved before: START cannot warn you "
         "before they are engraved again. Choose No if the place was mistyped.")
          .arg(where));
  QPushButton* yes = box->addButton(QMessageBox::Yes);
  yes->setText(tr("&Yes"));
  yes->setObjectName(QLatin1String(object_names::kMakeNewLog));
  QPushButton* no = box->addButton(QMessageBox::No);
  no->setText(tr("&No"));
  no->setObjectName(QLatin1String(object_names::kKeepLogLocation));
  // No is the default and the escape button, so Enter or Esc makes nothing.
  box->setDefaultButton(no);
  box->setEscapeButton(no);
  // made is moved into the handler, which keeps it for as long as the box lives.
  QObject::connect(yes, &QPushButton::clicked, box, [parent, title, log, made = std::move(made)] {
    const job::CreateLogOutcome outcome = job::CreateLog(log);
    // On failure the detail goes to WarnLogDetail and the operator is told that nothing was made.
    // made is skipped, so the caller keeps its current location.
    if (const auto* problem = std::get_if<joblog::LogError>(&outcome)) {
      WarnLogDetail(*problem);
      ShowProblem(parent, title,
                  tr("No job log was made, and the job log stays where it was.\n\n%1")
                      .arg(LogProblemText(*problem, log)));
      return;
    }
    made();
  });
  box->show();
  return box;
}

}  // namespace serial_engraver
