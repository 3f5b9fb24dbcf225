/*
 * Lets the operator set up the Data Matrix milled beside each plate's text: what it carries (the
 * engraved text, a template or a CAGE-and-part identifier), its module, tool and place. Every
 * change to a control reruns showCode. showCode reads the controls into a CodeSettings with typed,
 * checks each entry with entryProblem, then prepares a sample job in codeProblem and shows the
 * first problem found or an example of the data. take hands the typed settings to the chosen
 * callback; when the code is off, it passes the settings the dialog opened with, switched off.
 */
#include "ui/DataMatrixDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>
#include <utility>
#include <variant>

#include "generator/CodeData.h"
#include "generator/PrepareCode.h"
#include "ui/ObjectNames.h"
#include "ui/ReasonMessages.h"
#include "ui/QtText.h"
#include "ui/SampleJob.h"
#include "ui/UnitsSetting.h"

namespace serial_engraver {
namespace {

namespace names = object_names;

// Translates in the dialog's context, so the free functions below share the dialog's strings.
QString tr(const char* text) { return DataMatrixDialog::tr(text); }

// Turns a template parse error into the sentence shown to the operator. CharacterNotAllowed, and
// any value no case names, fall through to the last message.
QString DataWords(const CodeDataError& error) {
  switch (error.problem) {
    case CodeDataProblem::Empty:
      return tr("Type the template the code carries, such as PN 1234/{TEXT}.");
    case CodeDataProblem::TooLong:
      return tr("The template has more than %1 characters.").arg(kMaxCodeDataLength);
    case CodeDataProblem::UnknownField:
      return tr("The template has the field %1, which is none of {TEXT} {N} {YY} {YYYY} {MM} "
                "{DD} {WW} {DDD} {C}.")
          .arg(FromStd(error.what));
    case CodeDataProblem::UnclosedField:
      return tr("The template has a field without its closing brace: %1.").arg(FromStd(error.what));
    case CodeDataProblem::CharacterNotAllowed:
      break;
  }
  return tr(
      "The template has a character that is not printable ASCII (letters, digits, marks "
      "and the space).");
}

// Words an identifier error. Both serial problems share one sentence, which names the plate's text
// and the longest serial allowed.
QString IdentifierWords(const datamatrix::IdentifierError& error, const std::string& text) {
  switch (error.problem) {
    case datamatrix::IdentifierProblem::CageNotFiveCharacters:
      return tr("The CAGE code must be five capital letters and digits, such as 0CVA5.");
    case datamatrix::IdentifierProblem::PartEmpty:
      return tr("Type the part number of the unique identifier.");
    case datamatrix::IdentifierProblem::PartTooLong:
      return tr("The part number has more than %1 characters.").arg(datamatrix::kMaxPartLength);
    case datamatrix::IdentifierProblem::PartCharacter:
      return tr("The part number has the character \"%1\": an identifier takes capital letters, "
                "digits, - and / only.")
          .arg(FromStd(error.what));
    case datamatrix::IdentifierProblem::SerialTooLong:
    case datamatrix::IdentifierProblem::SerialCharacter:
      break;
  }
  return tr("The plate's text %1 cannot be the serial of a unique identifier: at most %2 capital "
            "letters, digits, - and /.")
      .arg(FromStd(text))
      .arg(datamatrix::kMaxSerialLength);
}

// The data as the example shows it: the envelope's control characters by name.
QString Visible(const std::string& data) {
  QString shown;
  for (const char c : data) {
    switch (c) {
      case '\x1e':
        shown += QStringLiteral("<RS>");
        break;
      case '\x1d':
        shown += QStringLiteral("<GS>");
        break;
      case '\x04':
        shown += QStringLiteral("<EOT>");
        break;
      default:
        // Any other character is appended as Latin-1, one byte to one character.
        shown += QLatin1Char(c);
    }
  }
  return shown;
}

}  // namespace

DataMatrixDialog::DataMatrixDialog(const JobSettings& entries,
                                   std::function<void(const CodeSettings&)> chosen, QWidget* parent)
    : OptionDialog(DataMatrixDialog::tr("Data Matrix"), names::kDataMatrixDialog,
                   names::kDataMatrixProblem, parent),
      entries_(entries),
      chosen_(std::move(chosen)) {
  // The controls start from the settings the window held when the dialog opened.
  const CodeSettings& code = entries_.code;
  on_ = new QCheckBox(tr("&Mill a Data Matrix beside each plate's text"), this);
  on_->setObjectName(QLatin1String(names::kDataMatrixOn));
  on_->setChecked(code.enabled);
  auto* about = new QLabel(
      tr("One dot is milled at the centre of each dark module, deep enough for a dot of 80% "
         "of the module. The text and the code together are centred on the plate."),
      this);
  about->setWordWrap(true);

  // The data and tool panes share one container, so showCode can disable both together when the
  // box is unticked.
  details_ = new QWidget(this);
  auto* layout = new QVBoxLayout(details_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(makeData(code));
  layout->addWidget(makeTool(code));

  example_ = new QLabel(this);
  example_->setObjectName(QLatin1String(names::kDataMatrixExample));
  example_->setWordWrap(true);
  // The example can be selected with the mouse and copied, but not edited.
  example_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  addContent(on_);
  addContent(about);
  addContent(details_);
  addContent(example_);
  setMinimumWidth(480);

  // Each control that typed reads is connected to showCode, so the problem and the example follow
  // every edit.
  connect(on_, &QCheckBox::toggled, this, &DataMatrixDialog::showCode);
  for (QRadioButton* choice : {text_, template_, identifier_}) {
    connect(choice, &QRadioButton::toggled, this, &DataMatrixDialog::showCode);
  }
  for (QLineEdit* entry : {templateEntry_, cage_, part_, module_, diameter_}) {
    connect(entry, &QLineEdit::textChanged, this, &DataMatrixDialog::showCode);
  }
  for (QComboBox* choice : {tool_, place_}) {
    connect(choice, &QComboBox::currentIndexChanged, this, &DataMatrixDialog::showCode);
  }
  // Runs once now, so the enabled states, the problem and the example fit the starting settings
  // before the dialog is shown.
  showCode();
}

// Builds the choice of what the code carries. The three radio buttons are exclusive because they
// share the pane as parent. The template entry sits beside its button, and the CAGE code and part
// number sit on a row below. The identifier button starts checked when an identifier is set,
// otherwise the text button when no template was saved, otherwise the template button.
QWidget* DataMatrixDialog::makeData(const CodeSettings& code) {
  auto* pane = new QWidget(this);
  text_ = new QRadioButton(tr("The engraved &text"), pane);
  text_->setObjectName(QLatin1String(names::kDataMatrixText));
  template_ = new QRadioButton(tr("A t&emplate:"), pane);
  template_->setObjectName(QLatin1String(names::kDataMatrixTemplate));
  identifier_ = new QRadioButton(tr("A unique &identifier (MIL-STD-130):"), pane);
  identifier_->setObjectName(QLatin1String(names::kDataMatrixIdentifier));
  templateEntry_ = new QLineEdit(FromStd(code.data), pane);
  templateEntry_->setObjectName(QLatin1String(names::kDataMatrixTemplateEntry));
  templateEntry_->setPlaceholderText(QStringLiteral("PN 1234/{YYYY}-{TEXT}"));
  templateEntry_->setToolTip(
      tr("Letters, digits, marks and spaces as they stand, and the fields {TEXT} (the engraved "
         "text), {N}, {YY}, {YYYY}, {MM}, {DD}, {WW}, {DDD} and {C} of the serial format."));
  cage_ = new QLineEdit(FromStd(code.cage), pane);
  cage_->setObjectName(QLatin1String(names::kDataMatrixCage));
  // A CAGE code is five characters, so no more can be typed.
  cage_->setMaxLength(5);
  part_ = new QLineEdit(FromStd(code.part), pane);
  part_->setObjectName(QLatin1String(names::kDataMatrixPart));
  (code.HasIdentifier() ? identifier_ : code.data.empty() ? text_ : template_)->setChecked(true);

  auto* grid = new QGridLayout(pane);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(new QLabel(tr("The code carries:"), pane), 0, 0, 1, 4);
  grid->addWidget(text_, 1, 0, 1, 4);
  grid->addWidget(template_, 2, 0);
  grid->addWidget(templateEntry_, 2, 1, 1, 3);
  grid->addWidget(identifier_, 3, 0, 1, 4);
  // The CAGE code and the part number on a line of their own, under their choice.
  auto* cageLabel = new QLabel(tr("CAGE code:"), pane);
  // Indents the CAGE label so its row reads as part of the identifier choice above it.
  cageLabel->setContentsMargins(24, 0, 0, 0);
  // The box is wide enough for six W's, so any five-character code fits without scrolling.
  cage_->setMinimumWidth(cage_->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWW")));
  grid->addWidget(cageLabel, 4, 0);
  grid->addWidget(cage_, 4, 1);
  auto* partLabel = new QLabel(tr("&part number:"), pane);
  partLabel->setBuddy(part_);
  grid->addWidget(partLabel, 4, 2);
  grid->addWidget(part_, 4, 3);
  // The last column takes the spare width, so the template entry and the part number grow with the
  // dialog.
  grid->setColumnStretch(3, 1);
  return pane;
}

// Builds the module, tool, flat diameter and place controls. The combo boxes' indexes are cast to
// and from CodeTool and CodePlace, so their items must stay in the enums' order.
QWidget* DataMatrixDialog::makeTool(const CodeSettings& code) {
  auto* pane = new QWidget(this);
  module_ = new QLineEdit(FromStd(code.module), pane);
  module_->setObjectName(QLatin1String(names::kDataMatrixModule));
  // The placeholder shows the default module for the window's unit, which an empty entry stands
  // for.
  module_->setPlaceholderText(
      FromStd(entries_.units == Units::Millimetre ? kDefaultCodeModuleMm : kDefaultCodeModule));
  tool_ = new QComboBox(pane);
  tool_->setObjectName(QLatin1String(names::kDataMatrixTool));
  tool_->addItems({tr("V bit, 90\u00b0"), tr("V bit, 60\u00b0"), tr("flat end mill")});
  tool_->setCurrentIndex(static_cast<int>(code.tool));
  diameter_ = new QLineEdit(FromStd(code.flat_diameter), pane);
  diameter_->setObjectName(QLatin1String(names::kDataMatrixDiameter));
  place_ = new QComboBox(pane);
  place_->setObjectName(QLatin1String(names::kDataMatrixPlace));
  place_->addItems({tr("right of the text"), tr("left of the text"), tr("above the text"),
                    tr("below the text")});
  place_->setCurrentIndex(static_cast<int>(code.place));

  const QString unit = UnitsSymbol(entries_.units);
  auto* form = new QFormLayout(pane);
  form->setContentsMargins(0, 0, 0, 0);
  form->addRow(tr("M&odule (%1):").arg(unit), module_);
  auto* toolRow = new QHBoxLayout;
  toolRow->addWidget(tool_);
  auto* diameterLabel = new QLabel(tr("&diameter (%1):").arg(unit), pane);
  diameterLabel->setBuddy(diameter_);
  toolRow->addWidget(diameterLabel);
  toolRow->addWidget(diameter_, 1);
  auto* toolLabel = new QLabel(tr("T&ool:"), pane);
  toolLabel->setBuddy(tool_);
  form->addRow(toolLabel, toolRow);
  form->addRow(tr("P&lace:"), place_);
  return pane;
}

// Reads the controls as settings. The template is read only when its button is checked, the CAGE
// code and part only when the identifier's button is, and the diameter only for a flat tool, so
// unused entries never reach the result. The rows are not edited here and come from the opening
// settings.
CodeSettings DataMatrixDialog::typed() const {
  CodeSettings code;
  code.enabled = on_->isChecked();
  if (template_->isChecked()) {
    // The template is not trimmed, so leading and trailing spaces become part of the data.
    code.data = templateEntry_->text().toStdString();
  }
  if (identifier_->isChecked()) {
    code.cage = cage_->text().trimmed().toStdString();
    code.part = part_->text().trimmed().toStdString();
  }
  code.module = module_->text().trimmed().toStdString();
  code.tool = static_cast<CodeTool>(tool_->currentIndex());
  if (code.tool == CodeTool::Flat) {
    code.flat_diameter = diameter_->text().trimmed().toStdString();
  }
  code.place = static_cast<CodePlace>(place_->currentIndex());
  code.rows = entries_.code.rows;
  return code;
}

// Checks each entry on its own, without building a job, and returns the first problem's words, or
// an empty string when all pass. The template is parsed with {} as its second argument, and the
// identifier is checked without a serial.
QString DataMatrixDialog::entryProblem(const CodeSettings& code) const {
  if (template_->isChecked()) {
    const CodeDataResult parsed = CodeData::Parse(code.data, {});
    if (const CodeDataError* error = ProblemOf(parsed)) {
      return DataWords(*error);
    }
  }
  if (identifier_->isChecked()) {
    const auto checked = datamatrix::CheckCageAndPart(code.cage, code.part);
    if (const auto* error = std::get_if<datamatrix::IdentifierError>(&checked)) {
      return IdentifierWords(*error, {});
    }
  }
  // An empty module passes and means the default for the unit.
  if (!code.module.empty() && !CodeLength(code.module)) {
    return tr("The module must be a length greater than 0, such as %1, or empty for %1.")
        .arg(FromStd(entries_.units == Units::Millimetre ? kDefaultCodeModuleMm
                                                         : kDefaultCodeModule));
  }
  // Unlike the module, the diameter is checked even when it is empty.
  if (code.tool == CodeTool::Flat && !CodeLength(code.flat_diameter)) {
    return tr("Type the flat end mill's diameter, a length greater than 0.");
  }
  return {};
}

// Prepares a sample job from the window's entries with the typed code. It reports a fixture
// problem first, then anything PrepareCode finds; when neither is found, it fills example with the
// data the first plate carries.
QString DataMatrixDialog::codeProblem(const CodeSettings& code, QString& example) const {
  // Works on a copy, so the entries the dialog holds stay unchanged.
  JobSettings job = entries_;
  job.code = code;
  std::optional<PrepareResult> prepared = PrepareSampleJob(job);
  if (prepared) {
    if (const FixtureProblem* crowded = FixtureProblemOf(*prepared)) {
      return FixtureProblemMessage(*crowded, entries_.units);
    }
  }
  if (!prepared || !std::holds_alternative<PreparedJob>(*prepared)) {
    return {};  // START names what the window's entries lack
  }
  PreparedJob& sample = std::get<PreparedJob>(*prepared);
  // The sample's first serial text, used both in the messages and as the plate text whose data is
  // shown.
  const std::string text = sample.serials.Text(sample.first_number);
  if (const std::optional<CodeProblem> problem = PrepareCode(job, sample)) {
    switch (problem->kind) {
      case CodeProblemKind::ModuleOutOfReach:
        // When no largest module is given, only the smallest is named; otherwise the whole working
        // range is named.
        return problem->largest.empty()
                   ? tr("The tool cannot mill dots of 60% to 105% of the module %1 %2: the "
                        "smallest module that works is %3.")
                         .arg(FromStd(problem->module), UnitsSymbol(entries_.units),
                              FromStd(problem->smallest))
                   : tr("The tool cannot mill dots of 60% to 105% of the module %1 %2: modules "
                        "from %3 to %4 work.")
                         .arg(FromStd(problem->module), UnitsSymbol(entries_.units),
                              FromStd(problem->smallest), FromStd(problem->largest));
      case CodeProblemKind::Identifier:
        return IdentifierWords(problem->identifier, problem->text);
      // Encoding problems fall through to the general sentence that names the plate's text.
      case CodeProblemKind::Encoding:
        break;
    }
    return tr("The data of the plate engraved %1 cannot be made into a Data Matrix.")
        .arg(FromStd(problem->text));
  }
  const auto carriedData = PlateCodeData(sample, text);
  if (const auto* carried = std::get_if<std::string>(&carriedData)) {
    // With no Starting Number, the sample's own first number is shown beside its text, because it
    // is not this job's.
    example = entries_.starting_number.empty()
                  ? tr("Number %1 (%2) carries %3. Type a Starting Number to see this job's.")
                        .arg(sample.first_number)
                        .arg(FromStd(text), Visible(*carried))
                  : tr("The first plate (%1) carries %2.").arg(FromStd(text), Visible(*carried));
  }
  return {};
}

// Enables only the controls the current choices use, then sets problem_ to the first entry problem
// or, failing that, the sample job's problem; both stay empty when the code is off. The example
// stays empty, and so hidden, whenever a problem was found.
void DataMatrixDialog::showCode() {
  details_->setEnabled(on_->isChecked());
  templateEntry_->setEnabled(template_->isChecked());
  cage_->setEnabled(identifier_->isChecked());
  part_->setEnabled(identifier_->isChecked());
  diameter_->setEnabled(tool_->currentIndex() == static_cast<int>(CodeTool::Flat));
  const CodeSettings code = typed();
  QString example;
  problem_ = code.enabled ? entryProblem(code) : QString();
  // The sample job is prepared only after the entries pass, so its messages never concern a
  // malformed entry.
  if (code.enabled && problem_.isEmpty()) {
    problem_ = codeProblem(code, example);
  }
  example_->setText(example);
  example_->setVisible(!example.isEmpty());
  recheck();
}

void DataMatrixDialog::take() {
  CodeSettings code = typed();
  if (!code.enabled) {
    // Off keeps what was set, for when it is turned on again.
    code = entries_.code;
    code.enabled = false;
  }
  chosen_(code);
}

}  // namespace serial_engraver
