// File > Data Matrix...: a code milled as dots beside each plate's text, on or
// off; what it carries (the engraved text, a template of the format's fields and
// {TEXT}, or a unique identifier of CAGE code, part number and the text); its
// module, the tool that mills it and its place beside the text. It shows the data
// of the job's first plate as it is typed, and why the code cannot be milled,
// judged as START judges it.
#pragma once

#include <QString>
#include <functional>

#include "generator/JobSettings.h"
#include "ui/OptionDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace serial_engraver {

class DataMatrixDialog : public OptionDialog {
  Q_OBJECT

 public:
  // `entries` is the job as the window holds it (its code shown first). `chosen`
  // gets the checked code when OK is pressed; the dialog closes only then.
  DataMatrixDialog(const JobSettings& entries, std::function<void(const CodeSettings&)> chosen,
                   QWidget* parent = nullptr);

 protected:
  [[nodiscard]] QString problem() const override { return problem_; }
  void take() override;

 private:
  QWidget* makeData(const CodeSettings& code);
  QWidget* makeTool(const CodeSettings& code);
  // The problem of the entries, or of the code they make; the example follows.
  void showCode();
  [[nodiscard]] CodeSettings typed() const;
  [[nodiscard]] QString entryProblem(const CodeSettings& code) const;
  // Why the job's code cannot be milled, or empty with `example` set.
  [[nodiscard]] QString codeProblem(const CodeSettings& code, QString& example) const;

  JobSettings entries_;
  std::function<void(const CodeSettings&)> chosen_;
  QCheckBox* on_ = nullptr;
  QWidget* details_ = nullptr;
  QRadioButton* text_ = nullptr;
  QRadioButton* template_ = nullptr;
  QRadioButton* identifier_ = nullptr;
  QLineEdit* templateEntry_ = nullptr;
  QLineEdit* cage_ = nullptr;
  QLineEdit* part_ = nullptr;
  QLineEdit* module_ = nullptr;
  QComboBox* tool_ = nullptr;
  QLineEdit* diameter_ = nullptr;
  QComboBox* place_ = nullptr;
  QLabel* example_ = nullptr;
  QString problem_;
};

}  // namespace serial_engraver
