// Main, the operator's window: one job's entries, START, and the reset for the next
// run. START writes the whole program file at once and locks the entries; two
// seconds later the reset button can be pressed, which unlocks them with the
// starting number emptied and the count back at 10. Everything else carries over.
#pragma once

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "generator/JobLimits.h"
#include "generator/JobOptions.h"
#include "generator/JobSettings.h"
#include "ui/FixtureSetting.h"
#include "ui/LoadPositionSetting.h"
#include "ui/SaveAsForm.h"
#include "ui/SerialListSetting.h"
#include "ui/SpindleSetting.h"
#include "ui/WindowOptions.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

QT_BEGIN_NAMESPACE
namespace Ui {
class MainWindowForm;
}  // namespace Ui
QT_END_NAMESPACE

namespace serial_engraver {

class AboutBox;
class JobLogWindow;
class NextSerialHint;
class PreviewWindow;
class SelectionList;
class UnitCaptions;
class EntryChecks;
class StartCycle;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The output location dialog; made again, hidden and with its defaults, when it
  // was closed from its title bar.
  SaveAsForm* saveAsFormRemadeIfClosed();

  // Where START writes: the folder and full path the dialog chose last.
  [[nodiscard]] const OutputLocation& outputLocation() const { return location_; }

  // The preview window while it is open, else nullptr.
  [[nodiscard]] PreviewWindow* previewWindow() const;

  // The job log START checks and adds to, the next-number hint and the Job Log
  // window read: the usual file unless File > Job Log Location... chose another
  // file or a server (a PostgreSQL URI).
  [[nodiscard]] const std::filesystem::path& jobLogPath() const { return jobLogPath_; }
  // File > Job Log Location...: `location` (empty for the usual file) has passed
  // the dialog's checks. A place that holds no job log yet is taken only when
  // the operator answers Yes to making a new, empty one there (asked in a box
  // that does not block; No keeps the old place). Kept for the next run and used
  // at once; an open Job Log window is closed, to be made again for the new place.
  void setJobLogLocation(const std::filesystem::path& location);
  // File > Fixed Number of Digits...: 0 (off) or 2 to 15, saved for the next run,
  // and shown at once: in the line under the file name, the next-number hint and
  // an open preview.
  void setFixedDigits(int digits);
  [[nodiscard]] int fixedDigits() const { return settings_.digits; }
  // File > Serial Format...: a template SerialFormat::Parse takes, saved for the
  // next run and shown at once, beside the controller and in an open preview.
  void setSerialFormat(const std::string& format);
  [[nodiscard]] const std::string& serialFormat() const { return settings_.serial_format; }

  // Every option the operator sets, one row each: what the menus, the lines that
  // show the options and the lock during START are made from.
  [[nodiscard]] const WindowOptions& options() const { return options_; }

  // File > Job Log... while it is open, else nullptr.
  [[nodiscard]] JobLogWindow* jobLogWindow() const;

 protected:
  // Exit, and a close from the desktop: the dialog, the About box and the preview go first.
  void closeEvent(QCloseEvent* event) override;

 private:
  // The form's client area, with what the form cannot hold: fonts, list items,
  // pictures, the tab stops of the option groups and the reset timer.
  void setUpForm();
  void applyFonts();
  void connectControls();
  // The menus stay in code: the form is the fixed client area alone, and the
  // Controller menu is made from the table of profiles.
  void buildMenus();
  // The window as it opens: default entries and output file name, and every
  // option as it was kept from the last run.
  void applyDefaults();
  // The rows of the table of options (MainWindowOptions.cpp).
  void makeOptionTable();
  // The rows of the fixture, the Data Matrix and the marking rules (MainWindowJobOptions.cpp).
  void makeJobLayoutRows();
  // The fixture and the code kept for the unit.
  void loadJobLayout(Units units);
  void setFixture(const FixtureChoice& choice);
  void setCode(const CodeSettings& code);
  // File > Serials from a List... (MainWindowSerialList.cpp): the row, the choice
  // kept for the next run with the texts read, and the Starting Number and Number
  // of Plates showing the list's first serial and count (disabled) while it is chosen.
  void makeSerialListRow();
  void loadSerialList();
  void setSerialList(const SerialListChoice& choice, const std::vector<std::string>& texts);
  void showSerialList();
  // START reads the chosen list again: false (with the reason said) when it can no
  // longer be read or no longer holds the serials the window shows.
  [[nodiscard]] bool readSerialListForStart(JobSettings& job);
  // A choice taken in an option's dialog, already kept for the next run: applied
  // to the job, and shown in the window, the next-number hint and the preview.
  void take(const std::function<void(JobSettings&)>& apply);
  // The unit's lists and the unit in the captions of the lengths.
  void showUnits();
  // The text height, depth, safe Z and feed rate at the unit's defaults.
  void showUnitDefaults();
  // Tells an open preview that a menu's or dialog's choice changed.
  void choicesChanged();

  // The Units choice beside the controller: kept for the next run and used at
  // once, every length back at the unit's default (the load position is kept
  // for each unit).
  void setUnits(Units units);
  // The Retract choice under the unit: kept for the next run and used at once.
  void setRetract(Retract retract);
  void showRetract(Retract retract);
  // The Controller menu, with the job's profile checked.
  void makeControllerMenu();
  void checkController();
  void onControllerChosen(ControllerProfile profile);
  void onOrientationClicked(int orientation);
  void onZDirectionClicked(ZDirection direction);
  // Checks the direction's option, shows its picture and sets it in the job.
  void showZDirection(ZDirection direction);
  // START: the entries and the chosen file go to the START cycle as one request.
  void onStartClicked();
  // Shows the next unused serial in the empty Starting Number entry.
  void showNextSerial();
  void showJobLog();
  void chooseJobLogLocation();
  void useJobLogLocation(const std::filesystem::path& location);
  // Locks or unlocks every entry, option and menu the job depends on.
  void lockInputs(bool locked);
  // After the reset: the starting number emptied, the count back at its default.
  void onReset();
  void report(const QString& text);
  // The text height START engraved, shown in its box when it differs from the typed one.
  void showHeightUsed(const QString& used);

  void showSaveAs();
  void showAbout();
  void showPreview();
  // Tells an open preview of every change of the entries, options and check box;
  // made once, with the window.
  void followSettingsInPreview();
  // The operator's entries as they stand in the widgets, over the options and the
  // check box kept in settings_: what START and the preview take.
  [[nodiscard]] JobSettings entries() const;
  void openReadMe();

  std::unique_ptr<Ui::MainWindowForm> form_;
  JobSettings settings_;
  OutputLocation location_;
  QPointer<SaveAsForm> saveAsForm_;
  QPointer<AboutBox> about_;
  QPointer<PreviewWindow> preview_;
  QPointer<JobLogWindow> jobLog_;
  std::filesystem::path jobLogPath_;
  // The file the fixture's list of positions was read from, for the window's words.
  QString fixtureFile_;
  // The list of serials START engraves instead of counting; its texts as last
  // read are in settings_.serial_list.
  SerialListChoice serialList_;
  // The Starting Number and Number of Plates show the list, not the operator's entries.
  bool entriesShowList_ = false;

  std::array<QPixmap, 8> orientationPictures_;
  std::array<QPixmap, 2> zPictures_;

  QLabel* directory_ = nullptr;
  QLabel* saveTo_ = nullptr;
  QLineEdit* startingNumber_ = nullptr;
  QLineEdit* plateCount_ = nullptr;
  QLineEdit* textHeight_ = nullptr;
  SelectionList* depth_ = nullptr;
  SelectionList* safeZ_ = nullptr;
  SelectionList* feedRate_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* reset_ = nullptr;
  QGroupBox* orientationFrame_ = nullptr;
  QGroupBox* zDirectionFrame_ = nullptr;
  std::array<QRadioButton*, 8> orientationOptions_{};
  std::array<QRadioButton*, 2> zOptions_{};  // z+, z -
  QLabel* xypicture_ = nullptr;
  QLabel* zpicture_ = nullptr;
  QCheckBox* flipArcs_ = nullptr;
  StartCycle* cycle_ = nullptr;
  NextSerialHint* hint_ = nullptr;
  EntryChecks* checks_ = nullptr;
  QComboBox* units_ = nullptr;
  QComboBox* retract_ = nullptr;
  std::unique_ptr<UnitCaptions> unitCaptions_;
  QMenu* controllerMenu_ = nullptr;
  std::vector<std::pair<ControllerProfile, QAction*>> controllerItems_;
  WindowOptions options_;
};

}  // namespace serial_engraver
