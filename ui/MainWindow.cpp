#include "ui/MainWindow.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <ostream>
#include <string>

#include "Version.h"
#include "generator/JobLimits.h"
#include "generator/OrientationTable.h"
#include "generator/PrepareJob.h"
#include "generator/ProgramWriter.h"
#include "joblog/FileDigest.h"
#include "joblog/JobDescription.h"
#include "joblog/JobLog.h"
#include "joblog/LogLocation.h"
#include "rules/InputRules.h"
#include "rules/OutputTarget.h"
#include "rules/PathRules.h"
#include "ui/AboutBox.h"
#include "ui/ClassicFonts.h"
#include "ui/ControllerChoice.h"
#include "ui/FileTarget.h"
#include "ui/FittedButtons.h"
#include "ui/FixedDigitsSetting.h"
#include "ui/HelpLinks.h"
#include "ui/Illustrations.h"
#include "ui/JobLogWindow.h"
#include "ui/JobLogWords.h"
#include "ui/PreviewWindow.h"
#include "ui/ProblemBox.h"
#include "ui/QtText.h"
#include "ui/ReasonMessages.h"
#include "ui/SaveInOneStep.h"
#include "ui/SelectionList.h"

namespace serial_engraver {
namespace {

constexpr int kClientWidth = 526;
constexpr int kClientHeight = 443;
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);

QString ProgramTitle() { return FromStd(kProgramName); }

QLabel* AddLabel(QWidget* parent, const char* name, const QRect& place, const QString& text,
                 Qt::Alignment alignment) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(place);
  // Centred in height, so that a stand-in font with another line height stays inside the box.
  label->setAlignment(alignment | Qt::AlignVCenter);
  return label;
}

QLineEdit* AddField(QWidget* parent, const char* name, const QRect& place, const QString& tip) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setGeometry(place);
  field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  field->setToolTip(tip);
  return field;
}

template <std::size_t N>
QListWidget* AddList(QWidget* parent, const char* name, const QRect& place,
                     const std::array<std::string_view, N>& items) {
  auto* list = new SelectionList(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setGeometry(place);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setUniformItemSizes(true);
  for (const std::string_view item : items) {
    list->addItem(FromStd(item));
  }
  list->fitRowsToView();
  return list;
}

void SelectByText(QListWidget* list, std::string_view text) {
  const QList<QListWidgetItem*> found = list->findItems(FromStd(text), Qt::MatchExactly);
  if (!found.isEmpty()) {
    list->setCurrentItem(found.first());
    list->scrollToItem(found.first(), QAbstractItemView::PositionAtTop);
  }
}

QString SelectedText(const QListWidget* list) {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  return selected.isEmpty() ? QString() : selected.first()->text();
}

QLabel* AddPicture(QWidget* parent, const char* name, const QRect& place) {
  auto* picture = new QLabel(parent);
  picture->setObjectName(QString::fromLatin1(name));
  picture->setGeometry(place);
  picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  picture->setLineWidth(2);
  picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // shown unscaled from the top-left corner
  picture->setAutoFillBackground(true);
  QPalette white = picture->palette();
  white.setColor(QPalette::Window, Qt::white);
  picture->setPalette(white);
  return picture;
}

void SetButtonColour(QPushButton* button, const QColor& colour) {
  QPalette palette = button->palette();
  palette.setColor(QPalette::Button, colour);
  button->setPalette(palette);
}

// The question asked before engraving numbers a logged job engraved: the numbers
// and the first ten of those jobs.
QString RepeatQuestion(const joblog::SerialRange& range,
                       const std::vector<joblog::JobRecord>& earlier) {
  constexpr std::size_t kJobsNamed = 10;
  QStringList jobs;
  for (std::size_t i = 0; i < earlier.size() && i < kJobsNamed; ++i) {
    jobs << JobLine(earlier[i]);
  }
  if (earlier.size() > kJobsNamed) {
    jobs << MainWindow::tr("and %n more job(s)", nullptr,
                           static_cast<int>(earlier.size() - kJobsNamed));
  }
  const QString numbers = range.first == range.last
                              ? QString::number(range.first)
                              : MainWindow::tr("%1 to %2").arg(range.first).arg(range.last);
  return MainWindow::tr(
             "The numbers %1 were engraved before, by:\n\n%2\n\nEngrave these numbers again?")
      .arg(numbers, jobs.join(QLatin1Char('\n')));
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("Main"));
  setWindowTitle(ProgramTitle());
  jobLogPath_ = joblog::DefaultLogPath();
  buildControls();
  buildMenus();

  // A fixed window: the client area below the menu bar is exactly 526 x 443.
  setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  applyDefaults();
  settings_.digits = LoadFixedDigits();
  followSettingsInPreview();
}

void MainWindow::buildControls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  client->setFixedSize(kClientWidth, kClientHeight);
  // The window's own font, used by the frames, the check box and the orientation options.
  client->setFont(ClassicFont(QStringLiteral("MS Sans Serif"), 8));
  setCentralWidget(client);

  const QFont text = ClassicFont(QStringLiteral("MS Sans Serif"), 12);
  for (const QList<QWidget*>& texts :
       {buildOutputLine(client), buildEntryFields(client), buildSelectionLists(client)}) {
    for (QWidget* widget : texts) {
      widget->setFont(text);
    }
  }
  buildStartAndReset(client);
  buildOrientationFrame(client);
  buildZDirectionFrame(client);
  buildZeroFrame(client);
  connectControls();
}

QList<QWidget*> MainWindow::buildOutputLine(QWidget* client) {
  QLabel* directoryLabel =
      AddLabel(client, "Label10", QRect(8, 8, 73, 17), tr("Directory:"), Qt::AlignRight);
  directory_ = AddLabel(client, "Directory", QRect(96, 8, 425, 25), QString(), Qt::AlignLeft);
  QLabel* fileLabel =
      AddLabel(client, "Label8", QRect(0, 40, 81, 25), tr("File Name:"), Qt::AlignRight);
  saveTo_ = AddLabel(client, "SaveTo", QRect(96, 40, 201, 25), QString(), Qt::AlignLeft);
  saveTo_->setWordWrap(true);
  saveTo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // a long name shows its first line
  for (QLabel* bordered : {directory_, saveTo_}) {
    bordered->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bordered->setLineWidth(1);
  }
  return {directoryLabel, directory_, fileLabel, saveTo_};
}

QList<QWidget*> MainWindow::buildEntryFields(QWidget* client) {
  const QString numbersOnly = tr("(numbers only)");
  const QString heightTip = tr("(greater than .030)");
  QLabel* label1 =
      AddLabel(client, "Label1", QRect(16, 120, 121, 25), tr("Starting Number"), Qt::AlignHCenter);
  label1->setToolTip(numbersOnly);
  startingNumber_ = AddField(client, "StartingNumber", QRect(144, 120, 153, 26), numbersOnly);
  QLabel* label2 = AddLabel(client, "Label2", QRect(16, 160, 209, 25),
                            tr("Number of Items to Engrave"), Qt::AlignRight);
  label2->setToolTip(numbersOnly);
  plateCount_ = AddField(client, "NumberofPlates", QRect(232, 160, 65, 24), numbersOnly);
  plateCount_->setText(FromStd(kDefaultPlateCount));
  QLabel* label4 =
      AddLabel(client, "Label4", QRect(112, 192, 113, 25), tr("Text Height (in.)"), Qt::AlignRight);
  label4->setToolTip(heightTip);
  textHeight_ = AddField(client, "Txtheight", QRect(232, 192, 65, 24), heightTip);
  return {label1, startingNumber_, label2, plateCount_, label4, textHeight_};
}

QList<QWidget*> MainWindow::buildSelectionLists(QWidget* client) {
  QLabel* depthLabel = AddLabel(client, "Label5", QRect(64, 224, 161, 25),
                                tr("Engraving Depth (in.)"), Qt::AlignRight);
  depth_ = AddList(client, "Depth", QRect(232, 224, 65, 24), kDepthItems);
  QLabel* zsafeLabel = AddLabel(client, "Label9", QRect(32, 256, 193, 25),
                                tr("Safe Z Travel Distance (in.)"), Qt::AlignRight);
  safeZ_ = AddList(client, "Zsafe", QRect(232, 256, 65, 24), kSafeZItems);
  QLabel* feedLabel = AddLabel(client, "Label7", QRect(80, 288, 145, 25), tr("Feedrate (in./min.)"),
                               Qt::AlignRight);
  feedRate_ = AddList(client, "Feedrate", QRect(232, 288, 65, 24), kFeedRateItems);
  return {depthLabel, zsafeLabel, feedLabel, depth_, safeZ_, feedRate_};
}

void MainWindow::buildStartAndReset(QWidget* client) {
  const QFont buttons = ClassicFont(QStringLiteral("Microsoft Sans Serif"), 12, true);
  start_ = new QPushButton(client);
  start_->setObjectName(QStringLiteral("Command1"));
  start_->setGeometry(8, 376, 289, 49);
  start_->setFont(buttons);
  reset_ = new QPushButton(client);
  reset_->setObjectName(QStringLiteral("Command2"));
  reset_->setGeometry(start_->geometry());  // exactly over START, and above it
  reset_->setFont(buttons);
  SetButtonColour(reset_, kRed);
  reset_->raise();

  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("Timer1"));
  timer_->setInterval(kResetDelayMs);
}

void MainWindow::buildOrientationFrame(QWidget* client) {
  orientationFrame_ = new QGroupBox(tr("X Y Selection"), client);
  orientationFrame_->setObjectName(QStringLiteral("Frame1"));
  orientationFrame_->setGeometry(312, 40, 209, 161);
  for (const Orientation& row : kOrientationTable) {
    auto* option = new FittedRadioButton(tr(row.caption), orientationFrame_);
    option->setObjectName(QStringLiteral("Option%1").arg(row.number));
    option->setGeometry(8, 24 + 16 * (row.number - 1), 57, 13);
    orientationOptions_[static_cast<std::size_t>(row.number - 1)] = option;
    orientationPictures_[static_cast<std::size_t>(row.number - 1)] =
        OrientationIllustration(row.number);
    connect(option, &QRadioButton::clicked, this,
            [this, n = row.number] { onOrientationClicked(n); });
  }
  xypicture_ = AddPicture(orientationFrame_, "xypicture", QRect(72, 56, 129, 81));

  // A child of the window, not of Frame1, so that it stays usable while the frame is locked.
  flipArcs_ = new WrappingCheckBox(tr("Check to Invert G2  <------->  G3"), client);
  flipArcs_->setObjectName(QStringLiteral("FlipG2withG3Checkbox"));
  flipArcs_->setGeometry(416, 56, 97, 33);
  flipArcs_->raise();
}

void MainWindow::buildZDirectionFrame(QWidget* client) {
  zDirectionFrame_ = new QGroupBox(tr("Z Selection"), client);
  zDirectionFrame_->setObjectName(QStringLiteral("Frame2"));
  zDirectionFrame_->setGeometry(312, 208, 209, 105);
  const QFont zFont = ClassicFont(QStringLiteral("MS Sans Serif"), 9.75);
  const std::array<std::pair<const char*, ZDirection>, 2> zOptions{
      {{QT_TR_NOOP("z+"), ZDirection::Plus}, {QT_TR_NOOP("z -"), ZDirection::Minus}}};
  for (std::size_t i = 0; i < zOptions.size(); ++i) {
    auto* option = new FittedRadioButton(tr(zOptions[i].first), zDirectionFrame_);
    // Named on from the orientation options: Option9 and Option10.
    option->setObjectName(QStringLiteral("Option%1").arg(orientationOptions_.size() + 1 + i));
    option->setGeometry(8, 40 + 16 * static_cast<int>(i), 33, 13);
    option->setFont(zFont);
    zOptions_[i] = option;
    zPictures_[i] = ZIllustration(zOptions[i].second);
    connect(option, &QRadioButton::clicked, this,
            [this, d = zOptions[i].second] { onZDirectionClicked(d); });
  }
  zpicture_ = AddPicture(zDirectionFrame_, "zpicture", QRect(48, 16, 153, 81));
}

void MainWindow::buildZeroFrame(QWidget* client) {
  auto* frame3 = new QGroupBox(tr("X Y Zero"), client);
  frame3->setObjectName(QStringLiteral("Frame3"));
  frame3->setGeometry(312, 320, 209, 105);
  AddPicture(frame3, "Picture1", QRect(48, 16, 153, 81))->setPixmap(XYZeroIllustration());
}

void MainWindow::connectControls() {
  connect(startingNumber_, &QLineEdit::textChanged, this, &MainWindow::onStartingNumberChanged);
  connect(plateCount_, &QLineEdit::textChanged, this, &MainWindow::onPlateCountChanged);
  connect(textHeight_, &QLineEdit::textChanged, this, &MainWindow::onTextHeightChanged);
  connect(flipArcs_, &QCheckBox::clicked, this,
          [this](bool ticked) { ApplyArcCodes(settings_, ticked); });
  connect(start_, &QPushButton::clicked, this, &MainWindow::onStartClicked);
  connect(reset_, &QPushButton::clicked, this, &MainWindow::onResetClicked);
  connect(timer_, &QTimer::timeout, this, &MainWindow::onTimer);
}

void MainWindow::buildMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  QAction* saveAs = file->addAction(tr("&Save As"), this, &MainWindow::showSaveAs);
  saveAs->setObjectName(QStringLiteral("actionSaveAs"));
  QAction* jobLog = file->addAction(tr("Job Log..."), this, &MainWindow::showJobLog);
  jobLog->setObjectName(QStringLiteral("actionJobLog"));
  QAction* digits =
      file->addAction(tr("Fixed Number of Digits..."), this, &MainWindow::chooseFixedDigits);
  digits->setObjectName(QStringLiteral("actionFixedDigits"));
  QAction* exit = file->addAction(tr("E&xit"), this, &QWidget::close);
  exit->setObjectName(QStringLiteral("actionExit"));

  // A command on the menu bar itself: the window has no title-bar buttons.
  QAction* minimize = menuBar()->addAction(tr("&Minimize"), this, &QWidget::showMinimized);
  minimize->setObjectName(QStringLiteral("actionMinimize"));

  QAction* preview = menuBar()->addAction(tr("&Preview"), this, &MainWindow::showPreview);
  preview->setObjectName(QStringLiteral("actionPreview"));

  // Which controller the program is written for: one choice, remembered.
  controllerMenu_ = menuBar()->addMenu(tr("&Controller"));
  controllerMenu_->setObjectName(QStringLiteral("menuController"));
  auto* profiles = new QActionGroup(this);
  profiles->setExclusive(true);
  for (const ProfileName& row : kProfileNames) {
    QAction* item = controllerMenu_->addAction(ControllerMenuCaption(row.profile));
    item->setCheckable(true);
    item->setObjectName(
        QStringLiteral("actionController_") +
        QString::fromLatin1(row.name.data(), static_cast<qsizetype>(row.name.size())));
    profiles->addAction(item);
    const ControllerProfile profile = row.profile;
    connect(item, &QAction::triggered, this, [this, profile] { onControllerChosen(profile); });
    controllerItems_.push_back({profile, item});
  }

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  QAction* readMe = help->addAction(tr("&Read Me"), this, &MainWindow::openReadMe);
  readMe->setObjectName(QStringLiteral("actionReadMe"));
  QAction* about = help->addAction(tr("&About"), this, &MainWindow::showAbout);
  about->setObjectName(QStringLiteral("actionAbout"));
}

void MainWindow::applyDefaults() {
  normalField_ = startingNumber_->palette().color(QPalette::Base);
  buttonFace_ = start_->palette().color(QPalette::Button);

  settings_.plate_count = plateCount_->text().toStdString();

  // Makes the output location dialog, hidden, and names the first program file.
  saveAsFormRemadeIfClosed()->setFileName(QString::fromLatin1(SaveAsForm::kDefaultFileName));
  directory_->setToolTip(QDir::toNativeSeparators(location_.folder));
  saveTo_->setText(QString::fromLatin1(SaveAsForm::kDefaultFileName));

  start_->setEnabled(false);
  reset_->hide();
  reset_->setText(tr("File Saved:      Press for Reset"));

  xypicture_->setPixmap(orientationPictures_[kDefaultOrientation - 1]);
  orientationOptions_[kDefaultOrientation - 1]->setChecked(true);
  ApplyOrientation(settings_, kDefaultOrientation);

  settings_.controller = LoadControllerChoice();
  for (const auto& [profile, item] : controllerItems_) {
    item->setChecked(profile == settings_.controller);
  }

  startingNumberValid_ = plateCountValid_ = textHeightValid_ = true;
  textHeight_->setText(FromStd(kDefaultTextHeight));

  SelectByText(safeZ_, kDefaultSafeZ);
  zOptions_[0]->setChecked(true);  // z+
  zpicture_->setPixmap(zPictures_[0]);
  ApplyZDirection(settings_, ZDirection::Plus);

  SelectByText(depth_, kDefaultDepth);
  SelectByText(feedRate_, kDefaultFeedRate);

  flipArcs_->setChecked(false);
  ApplyArcCodes(settings_, false);

  // The operator's first entry is the starting number: let typing go there at once.
  startingNumber_->setFocus();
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
  }
  return saveAsForm_;
}

void MainWindow::onStartingNumberChanged(const QString& text) {
  startingNumberValid_ = ValidateDigits(text.toStdString());
  showValidity(startingNumber_, startingNumberValid_);
  updateStart();
}

void MainWindow::onPlateCountChanged(const QString& text) {
  plateCountValid_ = ValidateDigits(text.toStdString());
  if (plateCountValid_) {
    settings_.plate_count = text.toStdString();
  }
  showValidity(plateCount_, plateCountValid_);
  updateStart();
}

void MainWindow::onTextHeightChanged(const QString& text) {
  textHeightValid_ = ValidateHeight(text.toStdString());
  if (textHeightValid_) {
    if (const std::optional<std::string> replacement = HeightReplacement(text.toStdString())) {
      textHeight_->setText(FromStd(*replacement));  // runs this handler again, nested
    }
  }
  showValidity(textHeight_, textHeightValid_);
  updateStart();
}

void MainWindow::showValidity(QLineEdit* field, bool valid) {
  // Only the enabled look: a locked entry keeps the style's grey, like every other.
  QPalette palette = field->palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Base, valid ? normalField_ : kRed);
  }
  field->setPalette(palette);
}

void MainWindow::updateStart() {
  const JobSettings typed = entries();
  const std::string fileName = saveAsFormRemadeIfClosed()->fileName().toStdString();
  const bool ready =
      !CheckReady({typed.starting_number, typed.plate_count, typed.text_height, typed.depth,
                   typed.feed_rate, typed.safe_z, fileName, startingNumberValid_, plateCountValid_, textHeightValid_});
  start_->setText(ready ? tr("START") : QString());
  start_->setEnabled(ready);
  SetButtonColour(start_, ready ? kGreen : buttonFace_);
}

void MainWindow::onControllerChosen(ControllerProfile profile) {
  settings_.controller = profile;
  SaveControllerChoice(profile);
  if (preview_ != nullptr) {
    preview_->settingsChanged();
  }
}

void MainWindow::onOrientationClicked(int orientation) {
  xypicture_->setPixmap(orientationPictures_[static_cast<std::size_t>(orientation - 1)]);
  ApplyOrientation(settings_, orientation);
}

void MainWindow::onZDirectionClicked(ZDirection direction) {
  zpicture_->setPixmap(zPictures_[direction == ZDirection::Plus ? 0 : 1]);
  ApplyZDirection(settings_, direction);
}

QString MainWindow::refusal(JobProblem problem) const {
  return tr("%1\n\n%2 Nothing was written.")
      .arg(JobProblemMessage(problem), JobProblemAdvice(problem));
}

std::optional<QString> MainWindow::targetRefusal() const {
  const QString path = programPath_;
  if (const std::optional<TargetProblem> problem =
          CheckOutputTarget(QFile::encodeName(path).toStdString())) {
    const QString remedy =
        AnotherFolderHelps(*problem)
            ? tr("Choose another folder in File > Save As, then press START again.")
            : tr("Type another file name in File > Save As, then press START again.");
    return tr("%1\n\n%2 Nothing was written.").arg(TargetProblemText(*problem, path), remedy);
  }
  return std::nullopt;
}

void MainWindow::onStartClicked() {
  // While the reset button shows, the job is done: a click, Space or Enter that
  // still reaches START beneath it must not write the file again.
  if (reset_->isVisible()) {
    return;
  }
  // Refuse what can be seen to fail before anything changes.
  JobSettings job = entries();
  programPath_ = location_.file_path;
  PrepareResult prepared = PrepareJob(job);
  if (const JobProblem* problem = ProblemOf(prepared)) {
    report(refusal(*problem));
    return;
  }
  if (const std::optional<QString> problem = targetRefusal()) {
    report(*problem);
    return;
  }
  const PreparedJob& ready = std::get<PreparedJob>(prepared);

  // Numbers engraved before: asked about before anything changes (before the height rewrite).
  QString unchecked;
  if (const auto range = joblog::SerialsOf(ready)) {
    auto log = joblog::JobLog::Open(jobLogPath_, joblog::Creation::Never);
    auto earlier = log ? log->Overlapping(range->first, range->last)
                       : joblog::LogResult<std::vector<joblog::JobRecord>>(log.error());
    if (!earlier) {
      unchecked = LogProblemText(earlier.error());
    } else if (!earlier.value().empty()) {
      askToEngraveAgain(job, ready, RepeatQuestion(*range, earlier.value()));
      return;
    }
  }
  writeJob(job, ready, unchecked);
}

void MainWindow::askToEngraveAgain(const JobSettings& job, const PreparedJob& ready,
                                   const QString& question) {
  auto* box =
      new QMessageBox(QMessageBox::Question, ProgramTitle(), question, QMessageBox::NoButton, this);
  box->setObjectName(QStringLiteral("RepeatQuestion"));
  QPushButton* again = box->addButton(tr("Engrave Again"), QMessageBox::AcceptRole);
  again->setObjectName(QStringLiteral("EngraveAgain"));
  QPushButton* cancel = box->addButton(QMessageBox::Cancel);
  box->setDefaultButton(cancel);
  box->setEscapeButton(cancel);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::ApplicationModal);
  connect(box, &QMessageBox::buttonClicked, this,
          [this, box, again, job, ready](QAbstractButton* clicked) {
            box->close();
            if (clicked == again && !reset_->isVisible()) {
              writeJob(job, ready, QString());
            }
          });
  box->show();
}

void MainWindow::writeJob(const JobSettings& job, const PreparedJob& ready,
                          const QString& unchecked) {
  const QString raised = FromStd(ready.text_height);
  if (raised != textHeight_->text()) {
    textHeight_->setText(raised);
  }

  lockInputs(true);
  reset_->setEnabled(false);
  reset_->show();
  reset_->raise();
  // The keyboard leaves START; it goes to the reset button once that can be pressed.
  if (start_->hasFocus()) {
    start_->clearFocus();
  }

  settings_ = job;
  settings_.text_height = ready.text_height;
  textHeight_->setText(FromStd(ready.used_height));

  QString problem;
  if (!writeProgramFile(ready, &problem)) {
    backToEditing();
    report(problem);
    return;
  }
  timer_->start();
  // The file is written first, its record added after it.
  QStringList notes;
  if (!unchecked.isEmpty()) {
    notes << tr("The job log could not be read, so these numbers were not checked against earlier "
                "jobs: %1.")
                 .arg(unchecked);
  }
  if (const std::optional<QString> notLogged = recordJob(job, ready)) {
    notes << *notLogged;
  }
  if (!notes.isEmpty()) {
    report(tr("The program was written to \"%1\".\n\n%2")
               .arg(QDir::toNativeSeparators(QDir::cleanPath(programPath_)),
                    notes.join(QStringLiteral("\n\n"))));
  }
  if (jobLog_ != nullptr) {
    jobLog_->reload();
  }
}

std::optional<QString> MainWindow::recordJob(const JobSettings& job, const PreparedJob& ready) {
  const QString path = QFileInfo(programPath_).absoluteFilePath();
  auto digest = joblog::DigestFile(path.toStdString());
  if (!digest) {
    return tr("The job log was not updated: %1.").arg(LogProblemText(digest.error()));
  }
  auto log = joblog::JobLog::Open(jobLogPath_, joblog::Creation::IfMissing);
  const auto added =
      log ? log->Add(joblog::DescribeJob(job, ready, digest.value(), path.toStdString()))
          : joblog::LogResult<std::int64_t>(log.error());
  if (!added) {
    return tr("The job log was not updated: %1.").arg(LogProblemText(added.error()));
  }
  return std::nullopt;
}

void MainWindow::showNextSerial() {
  // Only a hint: the entry stays empty and the operator types the number.
  auto log = joblog::JobLog::Open(jobLogPath_, joblog::Creation::Never);
  auto next =
      log ? log->NextSerial() : joblog::LogResult<std::optional<joblog::Serial>>(log.error());
  startingNumber_->setPlaceholderText(next && next.value() ? tr("next: %1").arg(*next.value())
                                                           : QString());
}

void MainWindow::showJobLog() {
  if (jobLog_ == nullptr) {
    jobLog_ = new JobLogWindow(jobLogPath_, this);
  } else {
    jobLog_->reload();
  }
  jobLog_->show();
  jobLog_->raise();
  jobLog_->activateWindow();
}

JobLogWindow* MainWindow::jobLogWindow() const { return jobLog_; }

void MainWindow::chooseFixedDigits() {
  QStringList widths{tr("Off")};
  for (int digits = kMinFixedDigits; digits <= kMaxFixedDigits; ++digits) {
    widths << QString::number(digits);
  }
  bool chosen = false;
  const QString width = QInputDialog::getItem(
      this, tr("Fixed Number of Digits"),
      tr("Engrave every number with this many digits, padded with leading zeros\n"
         "(42 with 6 digits is 000042); Off engraves numbers as their value:"),
      widths, settings_.digits == 0 ? 0 : settings_.digits - kMinFixedDigits + 1, false, &chosen);
  if (chosen) {
    setFixedDigits(width == widths.front() ? 0 : width.toInt());
  }
}

void MainWindow::setFixedDigits(int digits) {
  settings_.digits = digits >= kMinFixedDigits && digits <= kMaxFixedDigits ? digits : 0;
  SaveFixedDigits(settings_.digits);
  followSettingsInPreview();
}

bool MainWindow::writeProgramFile(const PreparedJob& job, QString* problem) {
  const QString path = programPath_;
  const SaveResult saved =
      SaveInOneStep(path, [&job](std::ostream& out) { WriteProgram(out, job); });
  if (!saved.problem) {
    return true;
  }
  const QString file = QDir::toNativeSeparators(QDir::cleanPath(path));
  if (saved.replaced) {
    // Written and in place, but not yet safe on the disk: say so and carry on.
    report(tr("The program was written to \"%1\", but %2.").arg(file, *saved.problem));
    return true;
  }
  QString reason = *saved.problem;
  if (!reason.endsWith(QLatin1Char('.'))) {
    reason += QLatin1Char('.');
  }
  *problem =
      tr("Could not write \"%1\": %2\n\n"
         "Nothing was written, and an earlier file of that name is unchanged. Check the folder "
         "and the free space on the drive, then press START again.")
          .arg(file, reason);
  return false;
}

void MainWindow::report(const QString& text) { ShowProblem(this, ProgramTitle(), text); }

void MainWindow::lockInputs(bool locked) {
  for (QWidget* input :
       std::initializer_list<QWidget*>{startingNumber_, plateCount_, orientationFrame_, zDirectionFrame_, safeZ_,
                                       depth_, textHeight_, feedRate_}) {
    input->setEnabled(!locked);
  }
  controllerMenu_->setEnabled(!locked);
}

void MainWindow::backToEditing() {
  reset_->hide();
  lockInputs(false);
}

void MainWindow::onTimer() {
  timer_->stop();
  reset_->setEnabled(true);
  reset_->setText(tr("File Saved:      Press for Reset"));
  reset_->setFocus();
}

void MainWindow::onResetClicked() {
  reset_->hide();
  for (QWidget* input :
       std::initializer_list<QWidget*>{startingNumber_, plateCount_, orientationFrame_, zDirectionFrame_}) {
    input->setEnabled(true);
  }
  startingNumber_->clear();
  showNextSerial();
  plateCount_->setText(FromStd(kDefaultPlateCount));
  startingNumber_->setFocus();
  for (QWidget* input : std::initializer_list<QWidget*>{safeZ_, depth_, textHeight_, feedRate_}) {
    input->setEnabled(true);
  }
}

void MainWindow::showSaveAs() {
  SaveAsForm* form = saveAsFormRemadeIfClosed();
  form->show();
  form->raise();
  form->activateWindow();
}

void MainWindow::showAbout() {
  if (about_ == nullptr) {
    about_ = new AboutBox(this);
  }
  about_->show();
  about_->raise();
  about_->activateWindow();
}

PreviewWindow* MainWindow::previewWindow() const { return preview_; }

void MainWindow::showPreview() {
  if (preview_ == nullptr) {
    preview_ = new PreviewWindow([this] { return entries(); }, this);
    preview_->placeBeside(this);
  }
  preview_->show();
  preview_->raise();
  preview_->activateWindow();
}

void MainWindow::followSettingsInPreview() {
  // Separate connections: the entry handlers and option clicks stay as they are.
  const auto changed = [this] {
    if (preview_ != nullptr) {
      preview_->settingsChanged();
    }
  };
  for (QLineEdit* field : {startingNumber_, plateCount_, textHeight_}) {
    connect(field, &QLineEdit::textChanged, this, changed);
  }
  for (QListWidget* list : {depth_, safeZ_, feedRate_}) {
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
  entries.depth = SelectedText(depth_).toStdString();
  entries.safe_z = SelectedText(safeZ_).toStdString();
  entries.feed_rate = SelectedText(feedRate_).toStdString();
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
