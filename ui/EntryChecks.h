// The typed entries' checks and START's readiness. Every change of the Starting
// Number, Number of Plates or Text Height text, typed or set by the program, runs
// that entry's check (a red background while it is invalid) and then the one
// readiness step: START is enabled, green and captioned "START" only while every
// input is present and valid.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <functional>

#include "generator/JobSettings.h"

class QLineEdit;
class QPushButton;

namespace serial_engraver {

class EntryChecks : public QObject {
  Q_OBJECT

 public:
  // entries: the job as the window reads it now; fileName: the output file name.
  EntryChecks(QLineEdit* startingNumber, QLineEdit* plateCount, QLineEdit* textHeight,
              QPushButton* start, std::function<JobSettings()> entries,
              std::function<QString()> fileName, QObject* parent);

  // The readiness step, for a change the entries' own signals do not tell.
  void updateStart();
  // While a list of serials is chosen the Starting Number and Number of Plates
  // show the list and are not checked: START reads the list.
  void setListed(bool listed);

 private:
  void onStartingNumberChanged(const QString& text);
  void onPlateCountChanged(const QString& text);
  void onTextHeightChanged(const QString& text);
  void showValidity(QLineEdit* field, bool valid);

  QLineEdit* startingNumber_;
  QLineEdit* plateCount_;
  QLineEdit* textHeight_;
  QPushButton* start_;
  std::function<JobSettings()> entries_;
  std::function<QString()> fileName_;
  bool startingNumberValid_ = true;
  bool plateCountValid_ = true;
  bool textHeightValid_ = true;
  bool listed_ = false;
  QColor normalField_;
  QColor buttonFace_;
};

}  // namespace serial_engraver
