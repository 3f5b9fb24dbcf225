#include "ui/FixedDigitsDialog.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QStringList>

#include "generator/JobLimits.h"
#include "ui/ObjectNames.h"

namespace serial_engraver {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("FixedDigitsDialog", text); }

}  // namespace

QInputDialog* OpenFixedDigitsDialog(QWidget* parent, int digits,
                                    const std::function<void(int)>& chosen) {
  QStringList widths{tr("Off")};
  for (int width = kMinFixedDigits; width <= kMaxFixedDigits; ++width) {
    widths << QString::number(width);
  }
  auto* dialog = new QInputDialog(parent);
  dialog->setObjectName(QLatin1String(object_names::kFixedDigitsDialog));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(tr("Fixed Number of Digits"));
  dialog->setLabelText(
      tr("Engrave every number with this many digits, padded with leading zeros\n"
         "(42 with 6 digits is 000042); Off engraves numbers as their value:"));
  dialog->setComboBoxItems(widths);
  dialog->setComboBoxEditable(false);
  dialog->setTextValue(digits == 0 ? widths.front() : QString::number(digits));
  dialog->setOkButtonText(tr("&OK"));
  dialog->setCancelButtonText(tr("&Cancel"));
  QObject::connect(dialog, &QInputDialog::textValueSelected, dialog,
                   [chosen, off = widths.front()](const QString& width) {
                     chosen(width == off ? 0 : width.toInt());
                   });
  dialog->open();
  return dialog;
}

}  // namespace serial_engraver
