// START refused because the job log cannot be used (damaged, or not a job log): the
// refusal's box offers Start a New Log..., which asks once more, sets the old log
// aside under a new name in its folder (job/SetLogAside) and tells the operator
// that name. The next START makes a new, empty log at the old place.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>

class QMessageBox;
class QWidget;

namespace serial_engraver {

// Asks once more, then sets the log aside and tells its new name; `setAside` runs
// after the log was set aside. Also the Job Log window's Start a New Log... button.
void AskToSetLogAside(QWidget* parent, const QString& title, const std::filesystem::path& log,
                      std::function<void()> setAside);

// Shows the refusal (a warning box, as every refusal) with Start a New Log... beside
// OK; `setAside` runs after the log was set aside.
QMessageBox* OfferNewLog(QWidget* parent, const QString& title, const QString& refusal,
                         const std::filesystem::path& log, std::function<void()> setAside);

}  // namespace serial_engraver
