/*
 * Edits where the job's parts are cut: one part, a grid of slots, a CSV list of positions, or work
 * offsets. It also edits the shared skipped slots and clearance, beside a drawing of the result.
 * Each change runs showLayout. showLayout enables the chosen pane, then judged() reads the entries
 * through typed() into a FixtureChoice and prepares a sample job with that fixture. The first
 * problem found is cached in problem_ for the base dialog, and the drawing shows the fixture only
 * when there is none. On OK, take() reads the entries afresh and hands a clean choice to the
 * callback.
 */
#include "ui/FixtureDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <variant>

#include "generator/FixtureLayout.h"
#include "ui/ObjectNames.h"
#include "ui/QtText.h"
#include "ui/ReasonMessages.h"
#include "ui/SampleJob.h"
#include "ui/SlotDrawing.h"
#include "ui/UnitsSetting.h"

namespace serial_engraver {
namespace {

namespace names = object_names;

// Order matters here. The first kEveryProfileOffsets words are offered in every controller
// profile, and makeOffsets lays them out six to a row, so G59.1 to G59.3 fill a second row.
constexpr std::array<const char*, 9> kOffsetWords{"G54", "G55",   "G56",   "G57",  "G58",
                                                  "G59", "G59.1", "G59.2", "G59.3"};
constexpr std::size_t kEveryProfileOffsets = 6;  // G54 to G59; the rest LinuxCNC's alone
// A list of positions is a few dozen lines: a larger file is not one.
constexpr qint64 kMostListBytes = 1 << 20;

// A line edit that holds a stored text and carries the given object name.
QLineEdit* Entry(const std::string& text, const char* name, QWidget* parent) {
  auto* entry = new QLineEdit(FromStd(text), parent);
  entry->setObjectName(QLatin1String(name));
  return entry;
}

}  // namespace

FixtureDialog::FixtureDialog(const JobSettings& entries, const QString& slotFile,
                             std::function<void(const FixtureChoice&)> chosen, QWidget* parent)
    : OptionDialog(tr("Fixture"), names::kFixtureDialog, names::kFixtureProblem, parent),
      entries_(entries),
      chosen_(std::move(chosen)) {
  const FixtureEntries& fixture = entries_.fixture;
  auto* about = new QLabel(
      tr("Where the parts are cut, a load at a time: the machine stops once per load and "
         "says which slots get which texts. Lengths are in %1, from the work zero.")
          .arg(entries_.units == Units::Millimetre ? tr("millimetres") : tr("inches")),
      this);
  about->setWordWrap(true);

  // Each choice's index is its FixtureKind: typed() casts the checked index back, and panes_ and
  // kinds_ share the index, so this order must follow the enumeration's.
  const std::array<std::pair<QString, const char*>, 4> kinds{{
      {tr("&One part at X0 Y0, a stop for each"), names::kFixtureSingle},
      {tr("&Grid of slots"), names::kFixtureGrid},
      {tr("&List of positions (CSV file)"), names::kFixtureList},
      {tr("&Work offsets, one part at X0 Y0 of each"), names::kFixtureOffsets},
  }};
  // The single part has no settings pane. The make functions also create every field the
  // connections below refer to, so they must run first.
  panes_ = {nullptr, makeGrid(fixture), makeList(slotFile), makeOffsets(fixture)};
  auto* choices = new QVBoxLayout;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    kinds_[i] = new QRadioButton(kinds[i].first, this);
    kinds_[i]->setObjectName(QLatin1String(kinds[i].second));
    choices->addWidget(kinds_[i]);
    if (panes_[i] != nullptr) {
      choices->addWidget(panes_[i]);
    }
  }
  // This is checked before the toggled connections exist, so showLayout does not run yet; drawing_
  // is only made further down.
  kinds_[static_cast<std::size_t>(fixture.kind)]->setChecked(true);

  skips_ = new QLineEdit(SlotNumbersText(fixture.skips), this);
  skips_->setObjectName(QLatin1String(names::kFixtureSkips));
  skips_->setPlaceholderText(tr("none, or slot numbers such as 3, 7"));
  clearance_ = Entry(fixture.clearance_z, names::kFixtureClearance, this);
  clearance_->setPlaceholderText(tr("top of Z travel"));
  clearance_->setToolTip(
      tr("The height above the work the tool rises to between two parts of a load, at least "
         "the safe Z. Empty: the top of the machine's Z travel, or the load position's Z. "
         "Between work offsets the tool always rises to the top unless Retract is safe Z."));
  auto* shared = new QFormLayout;
  shared->addRow(tr("Slots left &empty:"), skips_);
  shared->addRow(tr("&Clearance between parts (%1):").arg(UnitsSymbol(entries_.units)), clearance_);

  drawing_ = new SlotDrawing(this);
  drawing_->setObjectName(QLatin1String(names::kFixtureDrawing));

  // The drawing beside the entries: the dialog stays low enough for a small screen.
  auto* column = new QVBoxLayout;
  column->addLayout(choices);
  column->addLayout(shared);
  column->addStretch(1);
  auto* sideBySide = new QHBoxLayout;
  sideBySide->addLayout(column);
  sideBySide->addWidget(drawing_, 1);
  addContent(about);
  addContent(sideBySide);
  for (QRadioButton* kind : kinds_) {
    connect(kind, &QRadioButton::toggled, this, &FixtureDialog::showLayout);
  }
  // Every entry that feeds typed() re-judges the layout on each change, so the drawing and the
  // problem follow the typing.
  for (QLineEdit* entry : {pitchX_, pitchY_, listFile_, skips_, clearance_}) {
    connect(entry, &QLineEdit::textChanged, this, &FixtureDialog::showLayout);
  }
  for (QSpinBox* side : {columns_, rows_}) {
    connect(side, &QSpinBox::valueChanged, this, &FixtureDialog::showLayout);
  }
  connect(order_, &QComboBox::currentIndexChanged, this, &FixtureDialog::showLayout);
  for (QCheckBox* offset : offsets_) {
    connect(offset, &QCheckBox::toggled, this, &FixtureDialog::showLayout);
  }
  // One explicit run sets the panes' enabled state, the drawing and the problem for the opening
  // values.
  showLayout();
}

QWidget* FixtureDialog::makeGrid(const FixtureEntries& fixture) {
  auto* pane = new QWidget(this);
  columns_ = new QSpinBox(pane);
  columns_->setObjectName(QLatin1String(names::kFixtureColumns));
  rows_ = new QSpinBox(pane);
  rows_->setObjectName(QLatin1String(names::kFixtureRows));
  for (QSpinBox* side : {columns_, rows_}) {
    side->setRange(1, 9999);
  }
  // A job that is not a grid opens the grid at two columns and one row with empty pitches; the
  // order keeps its stored value either way.
  columns_->setValue(fixture.kind == FixtureKind::Grid ? fixture.columns : 2);
  rows_->setValue(fixture.kind == FixtureKind::Grid ? fixture.rows : 1);
  const bool grid = fixture.kind == FixtureKind::Grid;
  pitchX_ = Entry(grid ? fixture.pitch_x : std::string(), names::kFixturePitchX, pane);
  pitchY_ = Entry(grid ? fixture.pitch_y : std::string(), names::kFixturePitchY, pane);
  order_ = new QComboBox(pane);
  order_->setObjectName(QLatin1String(names::kFixtureOrder));
  order_->addItem(tr("rows: along X first, row after row"));
  order_->addItem(tr("columns: along Y first, column after column"));
  order_->addItem(tr("snake: rows, every other one back"));
  // The items follow SlotOrder's order, since typed() casts the index back to it.
  order_->setCurrentIndex(static_cast<int>(fixture.order));

  const QString unit = UnitsSymbol(entries_.units);
  auto* layout = new QGridLayout(pane);
  layout->setContentsMargins(24, 0, 0, 0);
  layout->addWidget(new QLabel(tr("Columns (along X):"), pane), 0, 0);
  layout->addWidget(columns_, 0, 1);
  layout->addWidget(new QLabel(tr("Pitch X (%1):").arg(unit), pane), 0, 2);
  layout->addWidget(pitchX_, 0, 3);
  layout->addWidget(new QLabel(tr("Rows (along Y):"), pane), 1, 0);
  layout->addWidget(rows_, 1, 1);
  layout->addWidget(new QLabel(tr("Pitch Y (%1):").arg(unit), pane), 1, 2);
  layout->addWidget(pitchY_, 1, 3);
  layout->addWidget(new QLabel(tr("Order:"), pane), 2, 0);
  layout->addWidget(order_, 2, 1, 1, 3);
  return pane;
}

QWidget* FixtureDialog::makeList(const QString& slotFile) {
  auto* pane = new QWidget(this);
  listFile_ = new QLineEdit(QDir::toNativeSeparators(slotFile), pane);
  listFile_->setObjectName(QLatin1String(names::kFixtureListFile));
  listFile_->setPlaceholderText(tr("a CSV file: one X,Y per line, in slot order"));
  auto* browse = new QPushButton(tr("&Browse..."), pane);
  browse->setObjectName(QLatin1String(names::kFixtureBrowse));
  // Not an auto-default button, so Enter in the dialog does not go to Browse.
  browse->setAutoDefault(false);
  connect(browse, &QPushButton::clicked, this, &FixtureDialog::browse);
  auto* layout = new QHBoxLayout(pane);
  layout->setContentsMargins(24, 0, 0, 0);
  layout->addWidget(listFile_, 1);
  layout->addWidget(browse);
  return pane;
}

QWidget* FixtureDialog::makeOffsets(const FixtureEntries& fixture) {
  auto* pane = new QWidget(this);
  auto* layout = new QGridLayout(pane);
  layout->setContentsMargins(24, 0, 0, 0);
  const bool linuxcnc = entries_.controller == ControllerProfile::LinuxCnc;
  for (std::size_t i = 0; i < kOffsetWords.size(); ++i) {
    auto* box = new QCheckBox(QLatin1String(kOffsetWords[i]), pane);
    box->setObjectName(QLatin1String(names::kFixtureOffsetPrefix) + QLatin1String(kOffsetWords[i]));
    // A stored offset is matched by its word. An offset the profile does not offer still ticks its
    // box, and the ticked box stays visible.
    const bool ticked = std::find(fixture.offsets.begin(), fixture.offsets.end(),
                                  kOffsetWords[i]) != fixture.offsets.end();
    box->setChecked(ticked);
    // LinuxCNC's own offsets are offered for LinuxCNC, and shown wherever ticked.
    box->setVisible(i < kEveryProfileOffsets || linuxcnc || ticked);
    // Six to a row: index 6, G59.1, goes to row 1, column 0.
    layout->addWidget(box, static_cast<int>(i / 6), static_cast<int>(i % 6));
    offsets_.push_back(box);
  }
  return pane;
}

void FixtureDialog::browse() {
  // The chooser opens without blocking and is deleted on close; the chosen file arrives through
  // fileSelected.
  auto* files = new QFileDialog(this, tr("List of Positions"));
  files->setObjectName(QLatin1String(names::kFixtureBrowseDialog));
  files->setAttribute(Qt::WA_DeleteOnClose);
  files->setFileMode(QFileDialog::ExistingFile);
  files->setNameFilters({tr("Lists of positions (*.csv *.txt)"), tr("All files (*)")});
  const QString typed = QDir::fromNativeSeparators(listFile_->text().trimmed());
  if (!typed.isEmpty()) {
    // It starts in the folder of the file already typed; a relative name is resolved against the
    // working directory.
    files->setDirectory(QFileInfo(typed).absolutePath());
  }
  connect(files, &QFileDialog::fileSelected, this, [this](const QString& file) {
    listFile_->setText(QDir::toNativeSeparators(file));
    // Choosing a file also selects the list kind; both this toggle and the text change run
    // showLayout.
    kinds_[static_cast<std::size_t>(FixtureKind::List)]->setChecked(true);
  });
  files->open();
}

// Reads the entries into choice and returns the first problem found, or an empty text. The order
// is the kind, then the skips, then the clearance, then the kind's own entries. Fields that are
// not read keep choice's defaults.
QString FixtureDialog::typed(FixtureChoice& choice) const {
  FixtureEntries& fixture = choice.fixture;
  for (std::size_t i = 0; i < kinds_.size(); ++i) {
    if (kinds_[i]->isChecked()) {
      fixture.kind = static_cast<FixtureKind>(i);
    }
  }
  // The single part reads nothing more, so text in the disabled skip or clearance fields never
  // blocks it.
  if (fixture.kind == FixtureKind::Single) {
    return {};
  }
  if (!ReadSlotNumbers(skips_->text(), fixture.skips)) {
    return tr("The slots left empty must be slot numbers separated by commas, such as 3, 7.");
  }
  fixture.clearance_z = clearance_->text().trimmed().toStdString();
  // An empty clearance stands for the top of Z travel and is kept as an empty text.
  if (!fixture.clearance_z.empty() && !IsPlainDecimal(fixture.clearance_z, false)) {
    return tr(
        "The clearance must be a height above the work, such as .5, or empty for the top "
        "of Z travel.");
  }
  switch (fixture.kind) {
    case FixtureKind::Grid:
      fixture.columns = columns_->value();
      fixture.rows = rows_->value();
      fixture.pitch_x = pitchX_->text().trimmed().toStdString();
      fixture.pitch_y = pitchY_->text().trimmed().toStdString();
      // The order's index is cast straight to SlotOrder, matching the items added in makeGrid.
      fixture.order = static_cast<SlotOrder>(order_->currentIndex());
      if (!IsPlainDecimal(fixture.pitch_x, true) || !IsPlainDecimal(fixture.pitch_y, true)) {
        return tr(
            "The pitches must be the steps between slots along X and Y, such as 1.5 and "
            "-0.75.");
      }
      return {};
    case FixtureKind::List: {
      // The file name is stored with forward slashes, even though it is shown with native ones.
      choice.slot_file = QDir::fromNativeSeparators(listFile_->text().trimmed());
      if (choice.slot_file.isEmpty()) {
        return tr("Choose the CSV file that lists the positions, one X,Y per line.");
      }
      QFile file(choice.slot_file);
      // The size is checked before opening: kMostListBytes is 1048576 bytes, and a larger file is
      // refused without being read.
      if (file.size() > kMostListBytes) {
        return tr("%1 is too large to be a list of positions.").arg(listFile_->text().trimmed());
      }
      if (!file.open(QIODevice::ReadOnly)) {
        return tr("%1 cannot be read: %2").arg(listFile_->text().trimmed(), file.errorString());
      }
      // The file's whole text is handed on with the choice, together with its name in slot_file.
      fixture.slot_list = file.readAll().toStdString();
      return {};
    }
    case FixtureKind::Offsets:
      // Ticked words are taken in grid order, G54 first; when none is ticked, that is the problem
      // returned.
      for (const QCheckBox* offset : offsets_) {
        if (offset->isChecked()) {
          fixture.offsets.push_back(offset->text().toStdString());
        }
      }
      return fixture.offsets.empty() ? tr("Tick the work offsets the parts are cut in.")
                                     : QString();
    case FixtureKind::Single:
      break;
  }
  return {};
}

void FixtureDialog::showLayout() {
  // Only the pane of the checked kind takes input; the others stay visible but disabled.
  for (std::size_t i = 0; i < panes_.size(); ++i) {
    if (panes_[i] != nullptr) {
      panes_[i]->setEnabled(kinds_[i]->isChecked());
    }
  }
  // One part at a time has no slots to skip and no travel between parts.
  const bool manyParts = !kinds_[static_cast<std::size_t>(FixtureKind::Single)]->isChecked();
  skips_->setEnabled(manyParts);
  clearance_->setEnabled(manyParts);
  // problem() returns this cached text, and recheck() then runs the base dialog's check with it.
  problem_ = judged();
  recheck();
}

// There are three outcomes: an entry problem, a fixture problem from preparing a sample job with
// the dialog's fixture, or empty. The drawing is cleared in every case but a prepared job without
// a fault.
QString FixtureDialog::judged() const {
  FixtureChoice choice;
  const QString entryProblem = typed(choice);
  if (!entryProblem.isEmpty()) {
    drawing_->showFixture(std::nullopt);
    return entryProblem;
  }
  // A copy of the window's job with only the fixture replaced, so the sample uses the job's units,
  // controller and other entries as they stand.
  JobSettings job = entries_;
  job.fixture = choice.fixture;
  const std::optional<PrepareResult> prepared = PrepareSampleJob(job);
  if (!prepared) {
    drawing_->showFixture(std::nullopt);  // START names what the window's entries lack
    return {};
  }
  if (const FixtureProblem* fault = FixtureProblemOf(*prepared)) {
    drawing_->showFixture(std::nullopt);
    return FixtureProblemMessage(*fault, entries_.units);
  }
  // With no fixture problem, the prepared result is read as a PreparedJob, and its fixture is
  // drawn.
  drawing_->showFixture(std::get<PreparedJob>(*prepared).fixture);
  return {};
}

QString FixtureDialog::problem() const { return problem_; }

// This reads the entries afresh rather than reusing the last judged choice; when there is an entry
// problem, the callback is not called.
void FixtureDialog::take() {
  FixtureChoice choice;
  if (typed(choice).isEmpty()) {
    chosen_(choice);
  }
}

}  // namespace serial_engraver
