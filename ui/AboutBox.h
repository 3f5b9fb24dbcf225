// "About the Author": who made the program, its revision and where to support it.
// No buttons: it is closed from its title bar, which discards it.
#pragma once

#include <QWidget>

namespace serial_engraver {

class AboutBox : public QWidget {
  Q_OBJECT

 public:
  explicit AboutBox(QWidget* parent = nullptr);
};

}  // namespace serial_engraver
