// The main window's table of options: one row for each option the operator sets
// for the next jobs, and how a choice taken in an option's dialog reaches the job.
// The File menu items, the lines that show the options and the lock during START
// are made from these rows: a new option is one more row here.
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <string>
#include <utility>
#include <variant>

#include "generator/JobLimits.h"
#include "job/CreateLog.h"
#include "joblog/LogLocation.h"
#include "ui/ControllerChoice.h"
#include "ui/FixedDigitsDialog.h"
#include "ui/FixedDigitsSetting.h"
#include "ui/JobLogLocationDialog.h"
#include "ui/JobLogLocationSetting.h"
#include "ui/JobLogWindow.h"
#include "ui/LoadPositionDialog.h"
#include "ui/MainWindow.h"
#include "ui/NewLogQuestion.h"
#include "ui/ObjectNames.h"
#include "ui/OptionLines.h"
#include "ui/QtText.h"
#include "ui/RetractSetting.h"
#include "ui/SelectionList.h"
#include "ui/SerialFormatDialog.h"
#include "ui/SerialFormatSetting.h"
#include "ui/SpindleDialog.h"
#include "ui/UnitsSetting.h"
#include "ui/ZDirectionSetting.h"

namespace serial_engraver {
namespace {

namespace names = object_names;

void ApplySpindle(JobSettings& job, const SpindleChoice& spindle) {
  job.spindle_rpm = spindle.rpm;
  job.dwell_seconds = spindle.dwell;
}

void ApplyLoadPosition(JobSettings& job, const LoadPosition& position) {
  job.park_x = position.x;
  job.park_y = position.y;
  job.park_z = position.z;
}

void FillUnitAndRetractLists(QComboBox* units, QComboBox* retract) {
  for (const Units unit : {Units::Inch, Units::Millimetre}) {
    units->addItem(UnitsName(unit), static_cast<int>(unit));
  }
  for (const Retract way : {Retract::MachineTop, Retract::SafeZ}) {
    retract->addItem(RetractName(way), static_cast<int>(way));
    retract->setItemData(retract->count() - 1, RetractDescription(way), Qt::ToolTipRole);
  }
}

}  // namespace

void MainWindow::makeOptionTable() {
  // In the File menu's order; an option is read after the ones it depends on (the
  // Z direction after the controller, the load position after the unit).
  // The file beside "File Saved" must stay the file on the disk: the Save As dialog,
  // when open, is locked with its menu item.
  WindowOption output = WindowOption::Dialog("Output file", tr("&Save As"), names::kSaveAsItem,
                                             [this] { showSaveAs(); });
  output.controls = {names::kSaveAsForm};
  options_.add(std::move(output));

  options_.add(WindowOption::Dialog("Job Log Location", tr("Job Log Lo&cation..."),
                                    names::kJobLogLocationItem, [this] { chooseJobLogLocation(); })
                   .shownIn(
                       names::kJobLogLocationShown,
                       [this] { return JobLogLine(jobLogPath_, joblog::DefaultLogPath()); }, true)
                   .loadedBy([this] {
                     const std::filesystem::path kept = LoadJobLogLocation();
                     jobLogPath_ = kept.empty() ? joblog::DefaultLogPath() : kept;
                   }));

  options_.add(WindowOption::Dialog("Fixed Number of Digits", tr("&Fixed Number of Digits..."),
                                    names::kFixedDigitsItem,
                                    [this] {
                                      OpenOptionDialog<FixedDigitsDialog>(
                                          this, settings_.digits,
                                          [this](int digits) { setFixedDigits(digits); });
                                    })
                   .shownIn(names::kFixedDigitsShown,
                            [this] { return FixedDigitsLine(settings_, serialList_.chosen()); })
                   .loadedBy([this] { settings_.digits = LoadFixedDigits(); }));

  options_.add(
      WindowOption::Dialog("Serial Format", tr("Serial F&ormat..."), names::kSerialFormatItem,
                           [this] {
                             OpenOptionDialog<SerialFormatDialog>(
                                 this, entries(), [this](const SerialFormatChoice& choice) {
                                   // Not kept: every run of the window starts dated today.
                                   settings_.job_date = choice.date;
                                   setSerialFormat(choice.format);
                                 });
                           })
          .shownIn(names::kSerialFormatShown,
                   [this] { return SerialFormatLine(settings_, serialList_.chosen()); })
          .loadedBy([this] { settings_.serial_format = LoadSerialFormat(); }));

  options_.add(WindowOption::Controls("Controller", {names::kControllerMenu})
                   .shownIn(names::kControllerShown, [this] { return ControllerLine(settings_); })
                   .loadedBy([this] {
                     settings_.controller = LoadControllerChoice();
                     checkController();
                   }));
  // Beside the controller: only the operator's choice is taken (activated), not
  // the one read from the settings.
  FillUnitAndRetractLists(units_, retract_);
  connect(units_, &QComboBox::activated, this,
          [this](int index) { setUnits(static_cast<Units>(units_->itemData(index).toInt())); });
  connect(retract_, &QComboBox::activated, this, [this](int index) {
    setRetract(static_cast<Retract>(retract_->itemData(index).toInt()));
  });
  options_.add(WindowOption::Controls("Units", {names::kUnits}).loadedBy([this] {
    settings_.units = LoadUnits();
    units_->setCurrentIndex(units_->findData(static_cast<int>(settings_.units)));
    showUnits();
  }));
  options_.add(WindowOption::Controls("Retract", {names::kRetract}).loadedBy([this] {
    showRetract(LoadRetract());
  }));
  // Remembered for each profile; a profile never used starts with its convention.
  options_.add(WindowOption::Controls("Z direction", {names::kZDirectionFrame}).loadedBy([this] {
    showZDirection(LoadZDirection(settings_.controller));
  }));
  // Not kept: every run of the window starts with the arc codes as written.
  options_.add(WindowOption::Controls("Invert G2/G3", {names::kFlipArcs}).loadedBy([this] {
    flipArcs_->setChecked(false);
    ApplyArcCodes(settings_, false);
  }));
  options_.add(WindowOption::Controls("Orientation", {names::kOrientationFrame}).loadedBy([this] {
    orientationOptions_[kDefaultOrientation - 1]->setChecked(true);
    onOrientationClicked(kDefaultOrientation);
  }));

  options_.add(WindowOption::Dialog("Spindle", tr("S&pindle..."), names::kSpindleItem, [this] {
                 OpenOptionDialog<SpindleDialog>(
                     this, SpindleChoice{settings_.spindle_rpm, settings_.dwell_seconds},
                     settings_.controller, [this](const SpindleChoice& spindle) {
                       SaveSpindle(spindle);
                       take([&spindle](JobSettings& job) { ApplySpindle(job, spindle); });
                     });
               }).shownIn(names::kSpindleShown, [this] {
                   return SpindleLine(settings_);
                 }).loadedBy([this] { ApplySpindle(settings_, LoadSpindle()); }));

  // Kept for each unit: a position typed in one unit is never read in the other.
  options_.add(
      WindowOption::Dialog(
          "Load Position", tr("&Load Position..."), names::kLoadPositionItem,
          [this] {
            OpenOptionDialog<LoadPositionDialog>(
                this, LoadPosition{settings_.park_x, settings_.park_y, settings_.park_z},
                settings_.units, safeZ_->selectedText().toStdString(),
                [this](const LoadPosition& position) {
                  SaveLoadPosition(settings_.units, position);
                  take([&position](JobSettings& job) { ApplyLoadPosition(job, position); });
                });
          })
          .shownIn(names::kLoadPositionShown, [this] { return LoadPositionLine(settings_); })
          .loadedBy([this] { ApplyLoadPosition(settings_, LoadLoadPosition(settings_.units)); }));

  makeJobLayoutRows();
  makeSerialListRow();
}

void MainWindow::take(const std::function<void(JobSettings&)>& apply) {
  const std::string format = settings_.serial_format;
  const int digits = settings_.digits;
  apply(settings_);
  options_.showStrip();
  if (settings_.serial_format != format || settings_.digits != digits) {
    showNextSerial();  // the next number of this format's jobs
  }
  choicesChanged();
}

void MainWindow::setFixedDigits(int digits) {
  SaveFixedDigits(digits >= kMinFixedDigits && digits <= kMaxFixedDigits ? digits : 0);
  take([digits](JobSettings& job) {
    job.digits = digits >= kMinFixedDigits && digits <= kMaxFixedDigits ? digits : 0;
  });
}

void MainWindow::setSerialFormat(const std::string& format) {
  SaveSerialFormat(format);
  take([&format](JobSettings& job) { job.serial_format = format; });
}

void MainWindow::makeControllerMenu() {
  // Which controller the program is written for: one choice, made from the table
  // of profiles.
  controllerMenu_ = menuBar()->addMenu(tr("&Controller"));
  controllerMenu_->setObjectName(QLatin1String(names::kControllerMenu));
  auto* profiles = new QActionGroup(this);
  profiles->setExclusive(true);
  for (const ProfileName& row : kProfileNames) {
    QAction* item = controllerMenu_->addAction(ControllerMenuCaption(row.profile));
    item->setCheckable(true);
    item->setObjectName(QLatin1String(names::kControllerItemPrefix) + FromStd(row.name));
    profiles->addAction(item);
    const ControllerProfile profile = row.profile;
    connect(item, &QAction::triggered, this, [this, profile] { onControllerChosen(profile); });
    controllerItems_.push_back({profile, item});
  }
}

void MainWindow::checkController() {
  for (const auto& [profile, item] : controllerItems_) {
    item->setChecked(profile == settings_.controller);
  }
}

void MainWindow::onControllerChosen(ControllerProfile profile) {
  settings_.controller = profile;
  SaveControllerChoice(profile);
  options_.showStrip();
  showZDirection(LoadZDirection(profile));
  choicesChanged();
}

void MainWindow::onZDirectionClicked(ZDirection direction) {
  showZDirection(direction);
  SaveZDirection(settings_.controller, direction);
}

void MainWindow::showZDirection(ZDirection direction) {
  const std::size_t index = direction == ZDirection::Plus ? 0 : 1;
  zOptions_[index]->setChecked(true);
  zpicture_->setPixmap(zPictures_[index]);
  ApplyZDirection(settings_, direction);
}

void MainWindow::setUnits(Units units) {
  if (units == settings_.units) {
    // Picked again: the entries typed for this unit stay.
    return;
  }
  settings_.units = units;
  SaveUnits(units);
  units_->setCurrentIndex(units_->findData(static_cast<int>(units)));
  // A length chosen for one unit would cut 25.4 times too deep or too shallow in
  // the other: the lists offer the unit's items and every length starts again at
  // the unit's default.
  showUnits();
  showUnitDefaults();
  // A position typed in one unit is never read in the other.
  ApplyLoadPosition(settings_, LoadLoadPosition(units));
  loadJobLayout(units);
  options_.showStrip();
  choicesChanged();
}

void MainWindow::setRetract(Retract retract) {
  SaveRetract(retract);
  showRetract(retract);
  choicesChanged();
}

void MainWindow::showRetract(Retract retract) {
  settings_.retract = retract;
  retract_->setCurrentIndex(retract_->findData(static_cast<int>(retract)));
  retract_->setToolTip(RetractDescription(retract));
}

void MainWindow::chooseJobLogLocation() {
  const std::filesystem::path usual = joblog::DefaultLogPath();
  OpenOptionDialog<JobLogLocationDialog>(
      this, jobLogPath_ == usual ? std::filesystem::path() : jobLogPath_,
      [this](const std::filesystem::path& location) { setJobLogLocation(location); });
}

void MainWindow::setJobLogLocation(const std::filesystem::path& location) {
  // A server that cannot be reached now is taken as chosen: START names the problem.
  const auto missing =
      location.empty() ? std::variant<joblog::LogError, bool>(false) : job::LogIsMissing(location);
  if (const bool* isMissing = std::get_if<bool>(&missing); isMissing != nullptr && *isMissing) {
    AskToMakeLog(this, windowTitle(), location, [this, location] { useJobLogLocation(location); });
    return;
  }
  useJobLogLocation(location);
}

void MainWindow::useJobLogLocation(const std::filesystem::path& location) {
  if (!SaveJobLogLocation(location)) {
    return;  // an address with a password: never kept, never used from the settings
  }
  jobLogPath_ = location.empty() ? joblog::DefaultLogPath() : location;
  // The Job Log window shows the place it was made for: made again when next opened.
  if (jobLog_ != nullptr) {
    jobLog_->close();
    jobLog_ = nullptr;
  }
  options_.showStrip();
  showNextSerial();
}

}  // namespace serial_engraver
