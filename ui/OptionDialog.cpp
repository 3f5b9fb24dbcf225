/*
 * Builds the frame all option dialogs share: one vertical layout holding the subclass's content,
 * then a hidden red problem label, then OK and Cancel. Each watched entry, button or list calls
 * recheck, which asks the subclass's problem() and sets the label and OK to match. OK reaches the
 * accept override, which checks once more before take() hands the value to the window and the
 * dialog closes.
 */
#include "ui/OptionDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace serial_engraver {

OptionDialog::OptionDialog(const QString& title, const char* name, const char* problemName,
                           QWidget* parent)
    : QDialog(parent) {
  setObjectName(QLatin1String(name));
  setWindowTitle(title);

  problem_ = new QLabel(this);
  problem_->setObjectName(QLatin1String(problemName));
  problem_->setWordWrap(true);
  // Only the label's text colour turns red; the dialog's palette is untouched.
  QPalette red = problem_->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  problem_->setPalette(red);
  // Hidden until recheck finds a problem, so a dialog that passes takes no room for an empty
  // message.
  problem_->hide();

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons_->button(QDialogButtonBox::Ok);
  ok_->setText(tr("&OK"));
  buttons_->button(QDialogButtonBox::Cancel)->setText(tr("&Cancel"));
  // The pointer to the virtual QDialog::accept still calls the override below, so OK goes through
  // its check.
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

  layout_ = new QVBoxLayout(this);
  layout_->addWidget(problem_);
  layout_->addWidget(buttons_);
}

void OptionDialog::addContent(QWidget* widget) {
  // Inserting at the label's index keeps every added piece above the label, in the order added.
  layout_->insertWidget(layout_->indexOf(problem_), widget);
}

void OptionDialog::addContent(QLayout* layout) {
  layout_->insertLayout(layout_->indexOf(problem_), layout);
}

QPushButton* OptionDialog::addButton(const QString& text, const char* name) {
  // ResetRole places the button in the box without making it accept or reject the dialog.
  QPushButton* button = buttons_->addButton(text, QDialogButtonBox::ResetRole);
  button->setObjectName(QLatin1String(name));
  return button;
}

void OptionDialog::watch(QLineEdit* entry) {
  connect(entry, &QLineEdit::textChanged, this, &OptionDialog::recheck);
}

void OptionDialog::watch(QAbstractButton* choice) {
  connect(choice, &QAbstractButton::toggled, this, &OptionDialog::recheck);
}

void OptionDialog::watch(QComboBox* choice) {
  connect(choice, &QComboBox::currentIndexChanged, this, &OptionDialog::recheck);
}

void OptionDialog::recheck() {
  const QString text = problem();
  ok_->setEnabled(text.isEmpty());
  // The dialog grows only when a message appears or changes; one that vanishes leaves the size as
  // it was.
  const bool grows = !text.isEmpty() && (problem_->isHidden() || problem_->text() != text);
  problem_->setText(text);
  problem_->setVisible(!text.isEmpty());
  if (grows && isVisible()) {
    adjustSize();  // room for the message, the entries keeping theirs
  }
}

void OptionDialog::accept() {
  // The check is made afresh rather than trusted to OK's state, so a press while a problem stands
  // keeps the dialog open and shows why.
  recheck();
  if (!problem().isEmpty()) {
    return;
  }
  take();
  QDialog::accept();
}

}  // namespace serial_engraver
