// The one way the windows tell the operator that something could not be done: a
// warning box that names what and why. It is application-modal but does not block
// the caller, so a failed step returns the window to editing while the box is up.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QWidget>

namespace serial_engraver {

inline constexpr const char* kProblemBoxName = "Problem";

inline void ShowProblem(QWidget* parent, const QString& title, const QString& text) {
  auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
  box->setObjectName(QString::fromLatin1(kProblemBoxName));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::ApplicationModal);
  box->show();
}

}  // namespace serial_engraver
