// What the dialogs of the window's options share: they open over the window with
// the value the job holds, check the entries as they are typed, say in red under
// them why they cannot be taken, keep OK disabled until they can, and hand the
// checked value to the window only when OK is pressed.
#pragma once

#include <QDialog>
#include <QString>
#include <utility>

class QAbstractButton;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace serial_engraver {

class OptionDialog : public QDialog {
  Q_OBJECT

 public:
  // Takes the entries only when they pass; else says why and stays open.
  void accept() override;

 protected:
  // `name` is the dialog's object name, `problemName` the red label's.
  OptionDialog(const QString& title, const char* name, const char* problemName, QWidget* parent);

  // Why the entries as they stand cannot be taken; empty when they can.
  [[nodiscard]] virtual QString problem() const = 0;
  // The entries passed and OK was pressed: the value goes to the window.
  virtual void take() = 0;

  // The dialog's own contents, in order, above the red label and the buttons.
  void addContent(QWidget* widget);
  void addContent(QLayout* layout);
  // A button of the dialog's own beside OK and Cancel ("&None", "Number &Alone").
  QPushButton* addButton(const QString& text, const char* name);
  // The entries are checked again whenever one of these changes.
  void watch(QLineEdit* entry);
  void watch(QAbstractButton* choice);
  void watch(QComboBox* choice);
  // Checks the entries: the red label says the problem (the dialog grows to show
  // it, the entries keeping their sizes) and OK is enabled only without one.
  // A subclass calls it once its entries are made.
  void recheck();

 private:
  QVBoxLayout* layout_ = nullptr;
  QLabel* problem_ = nullptr;
  QPushButton* ok_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
};

// Opens a dialog over `parent`, modal to it but without a loop of its own (the
// window's timers go on); it is discarded when it closes.
template <class Dialog, class... Args>
Dialog* OpenOptionDialog(QWidget* parent, Args&&... args) {
  auto* dialog = new Dialog(std::forward<Args>(args)..., parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
  return dialog;
}

}  // namespace serial_engraver
