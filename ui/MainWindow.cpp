#include "ui/MainWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <initializer_list>
#include <memory>
#include <string>

#include "Version.h"
#include "generator/JobLimits.h"
#include "generator/OrientationTable.h"
#include "job/JobRequest.h"
#include "joblog/LogLocation.h"
#include "rules/InputRules.h"
#include "rules/PathRules.h"
#include "ui/AboutBox.h"
#include "ui/CheckedOptionTabStop.h"
#include "ui/ClassicFonts.h"
#include "ui/EntryChecks.h"
#include "ui/HelpLinks.h"
#include "ui/Illustrations.h"
#include "ui/JobLogWindow.h"
#include "ui/NewLogOffer.h"
#include "ui/NextSerialHint.h"
#include "ui/ObjectNames.h"
#include "ui/PreviewWindow.h"
#include "ui/ProblemBox.h"
#include "ui/QtText.h"
#include "ui/SelectionList.h"
#include "ui/StartCycle.h"
#include "ui/UnitCaptions.h"
#include "ui_MainWindow.h"

namespace serial_engraver {
namespace {

namespace names = object_names;

constexpr int kClientWidth = 526;
constexpr int kClientHeight = 443;
const QColor kRed(255, 0, 0);

QString ProgramTitle() { return FromStd(kProgramName); }

// The pictures are drawn on white, whatever the style's window colour.
void PaintWhite(QLabel* picture) {
  QPalette white = picture->palette();
  white.setColor(QPalette::Window, Qt::white);
  picture->setPalette(white);
}

// A secondary window shown, in front, with the keyboard.
void ShowOnTop(QWidget* window) {
  window->show();
  window->raise();
  window->activateWindow();
}

void SetButtonColour(QPushButton* button, const QColor& colour) {
  QPalette palette = button->palette();
  palette.setColor(QPalette::Button, colour);
  button->setPalette(palette);
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      form_(std::make_unique<Ui::MainWindowForm>()),
      options_(this) {
  setObjectName(QLatin1String(names::kMainWindow));
  setWindowTitle(ProgramTitle());
  jobLogPath_ = joblog::DefaultLogPath();
  setUpForm();
  connectControls();
  makeOptionTable();
  buildMenus();

  // A fixed window: the client area below the menu bar is exactly 526 x 443.
  setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  applyDefaults();
  followSettingsInPreview();
}

MainWindow::~MainWindow() = default;

void MainWindow::setUpForm() {
  auto* client = new QWidget(this);
  form_->setupUi(client);
  client->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client);
  applyFonts();

  directory_ = form_->Directory;
  saveTo_ = form_->SaveTo;
  startingNumber_ = form_->StartingNumber;
  plateCount_ = form_->NumberofPlates;
  textHeight_ = form_->Txtheight;
  depth_ = form_->Depth;
  safeZ_ = form_->Zsafe;
  feedRate_ = form_->Feedrate;
  start_ = form_->Command1;
  reset_ = form_->Command2;
  orientationFrame_ = form_->Frame1;
  zDirectionFrame_ = form_->Frame2;
  orientationOptions_ = {form_->Option1, form_->Option2, form_->Option3, form_->Option4,
                         form_->Option5, form_->Option6, form_->Option7, form_->Option8};
  zOptions_ = {form_->Option9, form_->Option10};
  xypicture_ = form_->xypicture;
  zpicture_ = form_->zpicture;
  flipArcs_ = form_->FlipG2withG3Checkbox;
  units_ = form_->Units;
  unitCaptions_ = std::make_unique<UnitCaptions>(form_->Label4, form_->Label5, form_->Label9,
                                                 form_->Label7, textHeight_);
  retract_ = form_->Retract;

  // Before the handlers are connected: the count the window opens with.
  plateCount_->setText(FromStd(kDefaultPlateCount));
  SetButtonColour(reset_, kRed);
  for (QLabel* picture : {xypicture_, zpicture_, form_->Picture1}) {
    PaintWhite(picture);
  }
  for (const Orientation& row : kOrientationTable) {
    orientationPictures_[static_cast<std::size_t>(row.number - 1)] =
        OrientationIllustration(row.number);
  }
  zPictures_ = {ZIllustration(ZDirection::Plus), ZIllustration(ZDirection::Minus)};
  form_->Picture1->setPixmap(XYZeroIllustration());
  KeepTabStopOnCheckedOption(orientationFrame_);
  KeepTabStopOnCheckedOption(zDirectionFrame_);

  cycle_ = new StartCycle(start_, reset_, this);
  hint_ = new NextSerialHint(startingNumber_, this);
}

void MainWindow::applyFonts() {
  // Set here, not in the form: the families stand in for one another and the sizes
  // are pixels, so that the captions fit their fixed boxes on any screen.
  // The client's own font is the frames', the check box's and the option buttons'.
  centralWidget()->setFont(ClassicFont(QStringLiteral("MS Sans Serif"), 8));
  const QFont text = ClassicFont(QStringLiteral("MS Sans Serif"), 12);
  for (QWidget* widget : std::initializer_list<QWidget*>{
           form_->Label10, form_->Directory, form_->Label8, form_->SaveTo, form_->Label1,
           form_->StartingNumber, form_->Label2, form_->NumberofPlates, form_->Label4,
           form_->Txtheight, form_->Label5, form_->Depth, form_->Label9, form_->Zsafe,
           form_->Label7, form_->Feedrate}) {
    widget->setFont(text);
  }
  const QFont buttons = ClassicFont(QStringLiteral("Microsoft Sans Serif"), 12, true);
  form_->Command1->setFont(buttons);
  form_->Command2->setFont(buttons);
  const QFont zFont = ClassicFont(QStringLiteral("MS Sans Serif"), 9.75);
  form_->Option9->setFont(zFont);
  form_->Option10->setFont(zFont);
}

void MainWindow::connectControls() {
  checks_ = new EntryChecks(
      startingNumber_, plateCount_, textHeight_, start_, [this] { return entries(); },
      [this] { return saveAsFormRemadeIfClosed()->fileName(); }, this);
  for (const Orientation& row : kOrientationTable) {
    connect(orientationOptions_[static_cast<std::size_t>(row.number - 1)], &QRadioButton::clicked,
            this, [this, n = row.number] { onOrientationClicked(n); });
  }
  connect(zOptions_[0], &QRadioButton::clicked, this,
          [this] { onZDirectionClicked(ZDirection::Plus); });
  connect(zOptions_[1], &QRadioButton::clicked, this,
          [this] { onZDirectionClicked(ZDirection::Minus); });
  connect(flipArcs_, &QCheckBox::clicked, this,
          [this](bool ticked) { ApplyArcCodes(settings_, ticked); });
  connect(start_, &QPushButton::clicked, this, &MainWindow::onStartClicked);
  connect(cycle_, &StartCycle::lockChanged, this, &MainWindow::lockInputs);
  connect(cycle_, &StartCycle::heightUsed, this, &MainWindow::showHeightUsed);
  connect(cycle_, &StartCycle::problem, this, &MainWindow::report);
  connect(cycle_, &StartCycle::unusableLog, this, [this](const QString& text, const QString& log) {
    OfferNewLog(this, ProgramTitle(), text, QFile::encodeName(log).toStdString(),
                [this] { showNextSerial(); });
  });
  connect(cycle_, &StartCycle::written, this, [this] {
    if (jobLog_ != nullptr) {
      jobLog_->reload();
    }
  });
  connect(cycle_, &StartCycle::reset, this, &MainWindow::onReset);
}

void MainWindow::buildMenus() {
  // In code rather than in the form: the form is the fixed client area alone, and
  // the File menu's options and the Controller menu are made from tables.
  const auto named = [](QAction* item, const char* name) {
    item->setObjectName(QLatin1String(name));
  };
  QMenu* file = menuBar()->addMenu(tr("&File"));
  options_.addMenuItems(file);
  // The Job Log window shows the jobs and sets nothing: it follows Save As.
  auto* jobLog = new QAction(tr("&Job Log..."), file);
  named(jobLog, names::kJobLogItem);
  connect(jobLog, &QAction::triggered, this, &MainWindow::showJobLog);
  file->insertAction(file->actions().value(1), jobLog);
  named(file->addAction(tr("E&xit"), this, &QWidget::close), names::kExitItem);

  // A command on the menu bar itself: the window has no title-bar buttons.
  named(menuBar()->addAction(tr("&Minimize"), this, &QWidget::showMinimized),
        names::kMinimizeItem);
  named(menuBar()->addAction(tr("&Preview"), this, &MainWindow::showPreview), names::kPreviewItem);
  makeControllerMenu();

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  named(help->addAction(tr("&Read Me"), this, &MainWindow::openReadMe), names::kReadMeItem);
  named(help->addAction(tr("&About"), this, &MainWindow::showAbout), names::kAboutItem);
}

void MainWindow::applyDefaults() {
  // Makes the output location dialog, hidden, and names the first program file.
  saveAsFormRemadeIfClosed()->setFileName(QString::fromLatin1(SaveAsForm::kDefaultFileName));
  directory_->setToolTip(QDir::toNativeSeparators(location_.folder));
  saveTo_->setText(QString::fromLatin1(SaveAsForm::kDefaultFileName));

  start_->setEnabled(false);

  // Every option as it was kept from the last run, shown above and under the entries.
  options_.load();
  options_.showStrip();
  showNextSerial();
  // The unit's own defaults: the lists hold the unit's items (showUnits).
  showUnitDefaults();

  // The operator's first entry is the starting number: let typing go there at once.
  startingNumber_->setFocus();
}

void MainWindow::choicesChanged() {
  if (preview_ != nullptr) {
    preview_->settingsChanged();
  }
}

SaveAsForm* MainWindow::saveAsFormRemadeIfClosed() {
  if (saveAsForm_ == nullptr) {
    saveAsForm_ = new SaveAsForm(location_, this);
    connect(saveAsForm_, &SaveAsForm::fileNameShown, saveTo_, &QLabel::setText);
    connect(saveAsForm_, &SaveAsForm::directoryShown, this, [this](const QString& folder) {
      directory_->setText(FromStd(AbbreviatePath(QDir::toNativeSeparators(folder).toStdString())));
      directory_->setToolTip(QDir::toNativeSeparators(folder));
    });
    saveAsForm_->load(saveTo_->text());
    saveAsForm_->setEnabled(cycle_ == nullptr || !cycle_->locked());
  }
  return saveAsForm_;
}

void MainWindow::onOrientationClicked(int orientation) {
  xypicture_->setPixmap(orientationPictures_[static_cast<std::size_t>(orientation - 1)]);
  ApplyOrientation(settings_, orientation);
}

void MainWindow::onStartClicked() {
  job::JobRequest request;
  request.entries = entries();
  if (!readSerialListForStart(request.entries)) {
    return;
  }
  request.program = job::Destination::File(QFile::encodeName(location_.file_path).toStdString());
  request.log = jobLogPath_;
  // The usual log is made on first use; one chosen on purpose was made when chosen.
  request.make_missing_log = jobLogPath_ == joblog::DefaultLogPath();
  cycle_->press(std::move(request));
}

void MainWindow::showNextSerial() {
  // Only a hint: the entry stays empty and the operator types the number.
  // It follows the jobs of the format this job engraves; a list has no next number.
  if (serialList_.chosen()) {
    startingNumber_->setPlaceholderText(QString());
    return;
  }
  hint_->ask(jobLogPath_, settings_.serial_format, settings_.digits);
}

void MainWindow::showJobLog() {
  if (jobLog_ == nullptr) {
    jobLog_ = new JobLogWindow(jobLogPath_, this);
  } else {
    jobLog_->reload();
  }
  ShowOnTop(jobLog_);
}

JobLogWindow* MainWindow::jobLogWindow() const { return jobLog_; }

void MainWindow::showUnits() {
  const Units units = settings_.units;
  depth_->setItems(DepthItems(units));
  safeZ_->setItems(SafeZItems(units));
  feedRate_->setItems(FeedRateItems(units));
  unitCaptions_->show(units);
}

void MainWindow::showUnitDefaults() {
  // The same rule as the command line's --units: every length back to the unit's default.
  JobSettings job = entries();
  ApplyUnits(job, settings_.units);
  depth_->selectText(job.depth);
  safeZ_->selectText(job.safe_z);
  feedRate_->selectText(job.feed_rate);
  textHeight_->setText(FromStd(job.text_height));
  // The lists were emptied and filled again: START's readiness is judged anew, as
  // the entries' changes alone would judge it with a list still empty.
  checks_->updateStart();
}

void MainWindow::showHeightUsed(const QString& used) {
  // Only a height START changed (raised to the minimum, or read from "1.2.") is
  // written back: ".124" stays as typed rather than turn into "0.124".
  bool typedIsNumber = false;
  const double typed = textHeight_->text().toDouble(&typedIsNumber);
  if (!typedIsNumber || typed != used.toDouble()) {
    textHeight_->setText(used);
  }
}

void MainWindow::report(const QString& text) { ShowProblem(this, ProgramTitle(), text); }

void MainWindow::lockInputs(bool locked) {
  for (QWidget* input : std::initializer_list<QWidget*>{startingNumber_, plateCount_, safeZ_,
                                                        depth_, textHeight_, feedRate_}) {
    input->setEnabled(!locked);
  }
  // What the job was written with stays as it is until the reset: the preview
  // draws it, the next START would take it, and the file name beside "File Saved"
  // names the file on the disk.
  options_.lock(locked);
  if (serialList_.chosen()) {
    startingNumber_->setEnabled(false);
    plateCount_->setEnabled(false);
  }
}

void MainWindow::onReset() {
  startingNumber_->clear();
  showNextSerial();
  plateCount_->setText(FromStd(kDefaultPlateCount));
  startingNumber_->setFocus();
  if (serialList_.chosen()) {
    entriesShowList_ = false;
    showSerialList();
  }
}

void MainWindow::showSaveAs() {
  SaveAsForm* form = saveAsFormRemadeIfClosed();
  ShowOnTop(form);
}

void MainWindow::showAbout() {
  if (about_ == nullptr) {
    about_ = new AboutBox(this);
  }
  ShowOnTop(about_);
}

PreviewWindow* MainWindow::previewWindow() const { return preview_; }

void MainWindow::showPreview() {
  if (preview_ == nullptr) {
    preview_ = new PreviewWindow([this] { return entries(); }, [this] { return jobLogPath_; },
                                 this);
    preview_->placeBeside(this);
  }
  ShowOnTop(preview_);
}

void MainWindow::followSettingsInPreview() {
  // Made once, with the window. Separate connections: the entry handlers and option
  // clicks stay as they are. The menus' choices tell the preview themselves.
  const auto changed = [this] {
    if (preview_ != nullptr) {
      preview_->settingsChanged();
    }
  };
  for (QLineEdit* field : {startingNumber_, plateCount_, textHeight_}) {
    connect(field, &QLineEdit::textChanged, this, changed);
  }
  for (SelectionList* list : {depth_, safeZ_, feedRate_}) {
    connect(list, &QListWidget::itemSelectionChanged, this, changed);
  }
  for (QRadioButton* option : orientationOptions_) {
    connect(option, &QRadioButton::clicked, this, changed);
  }
  for (QRadioButton* option : zOptions_) {
    connect(option, &QRadioButton::clicked, this, changed);
  }
  connect(flipArcs_, &QCheckBox::clicked, this, changed);
}

JobSettings MainWindow::entries() const {
  // The options and the check box are in settings_ already, set as they are clicked.
  JobSettings entries = settings_;
  entries.starting_number = startingNumber_->text().toStdString();
  entries.plate_count = plateCount_->text().toStdString();
  entries.text_height = textHeight_->text().toStdString();
  entries.depth = depth_->selectedText().toStdString();
  entries.safe_z = safeZ_->selectedText().toStdString();
  entries.feed_rate = feedRate_->selectedText().toStdString();
  if (serialList_.chosen()) {
    // A list's serials are engraved as listed: no count, digits or format.
    entries.starting_number.clear();
    entries.plate_count.clear();
    entries.digits = 0;
    entries.serial_format = kDefaultSerialFormat;
  }
  return entries;
}

void MainWindow::openReadMe() {
  // Nothing to report when no browser takes the address: the operator sees that no page opened.
  QDesktopServices::openUrl(ReadMeAddress(QCoreApplication::applicationDirPath()));
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (saveAsForm_ != nullptr) {
    saveAsForm_->close();
  }
  if (about_ != nullptr) {
    about_->close();
  }
  if (preview_ != nullptr) {
    preview_->close();
  }
  if (jobLog_ != nullptr) {
    jobLog_->close();
  }
  event->accept();
}

}  // namespace serial_engraver
