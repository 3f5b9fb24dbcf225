// File > Serials from a List...: the plates counted from the Starting Number, or
// the serials of a list file (one a line, or a CSV file's column named by its
// header). The file is read as it is chosen: the dialog shows how many serials it
// holds, the first and the last, or the first line it cannot take.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "ui/OptionDialog.h"
#include "ui/SerialListSetting.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace serial_engraver {

class SerialListDialog : public OptionDialog {
  Q_OBJECT

 public:
  // `chosen` gets the choice and the texts read when OK is pressed (no texts
  // when the plates are counted).
  using Chosen = std::function<void(const SerialListChoice&, const std::vector<std::string>&)>;
  SerialListDialog(const SerialListChoice& current, Chosen chosen, QWidget* parent = nullptr);

 protected:
  [[nodiscard]] QString problem() const override;
  void take() override;

 private:
  void browse();
  // Reads the file as typed; the summary and the problem follow.
  void readList();
  [[nodiscard]] SerialListChoice typed() const;

  Chosen chosen_;
  QRadioButton* off_ = nullptr;
  QRadioButton* on_ = nullptr;
  QLineEdit* file_ = nullptr;
  QLineEdit* column_ = nullptr;
  QLabel* summary_ = nullptr;
  std::vector<std::string> texts_;
  QString problem_;
};

}  // namespace serial_engraver
