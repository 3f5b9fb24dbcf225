// The object names of the operator window's controls, menus and helpers: the names
// the window tests and the operators' scripts find them by, under readable C++
// names. The controls of the client area are named in ui/MainWindow.ui; every name
// here must be the one the form (or the code that makes the object) gives it.
#pragma once

#include <array>

namespace serial_engraver::object_names {

// The window and its client area (the form).
inline constexpr auto kMainWindow = "Main";
inline constexpr auto kClient = "client";

// The output line.
inline constexpr auto kDirectory = "Directory";
inline constexpr auto kFileName = "SaveTo";
// What START writes for, as chosen in the menus.
inline constexpr auto kControllerShown = "Controller";
inline constexpr auto kFixedDigitsShown = "FixedDigits";
// The serial format, shown only while it is not the number alone.
inline constexpr auto kSerialFormatShown = "SerialFormat";
// The unit of every length, chosen beside the controller.
inline constexpr auto kUnits = "Units";
// How the tool leaves where the operator left it, chosen under the unit.
inline constexpr auto kRetract = "Retract";
// The machine options, each shown under the lists only while it is set.
inline constexpr auto kSpindleShown = "Spindle";
inline constexpr auto kLoadPositionShown = "LoadPosition";
// Where jobs are recorded, shown only when it is not the usual file.
inline constexpr auto kJobLogLocationShown = "JobLogLocation";

// The typed entries and the one-row lists.
inline constexpr auto kStartingNumber = "StartingNumber";
inline constexpr auto kPlateCount = "NumberofPlates";
inline constexpr auto kTextHeight = "Txtheight";
inline constexpr auto kDepth = "Depth";
inline constexpr auto kSafeZ = "Zsafe";
inline constexpr auto kFeedRate = "Feedrate";

// START, the reset button over it, and the wait before the reset can be pressed.
inline constexpr auto kStart = "Command1";
inline constexpr auto kReset = "Command2";
inline constexpr auto kResetTimer = "Timer1";

// The option frames, their buttons and pictures.
inline constexpr auto kOrientationFrame = "Frame1";
inline constexpr auto kZDirectionFrame = "Frame2";
inline constexpr auto kZeroFrame = "Frame3";
inline constexpr std::array<const char*, 8> kOrientationOptions{
    "Option1", "Option2", "Option3", "Option4", "Option5", "Option6", "Option7", "Option8"};
inline constexpr std::array<const char*, 2> kZOptions{"Option9", "Option10"};  // z+, z -
inline constexpr auto kOrientationPicture = "xypicture";
inline constexpr auto kZPicture = "zpicture";
inline constexpr auto kZeroPicture = "Picture1";
inline constexpr auto kFlipArcs = "FlipG2withG3Checkbox";

// The menus.
inline constexpr auto kSaveAsItem = "actionSaveAs";
inline constexpr auto kJobLogItem = "actionJobLog";
inline constexpr auto kJobLogLocationItem = "actionJobLogLocation";
inline constexpr auto kFixedDigitsItem = "actionFixedDigits";
inline constexpr auto kSerialFormatItem = "actionSerialFormat";
inline constexpr auto kSpindleItem = "actionSpindle";
inline constexpr auto kLoadPositionItem = "actionLoadPosition";
inline constexpr auto kFixtureItem = "actionFixture";
inline constexpr auto kDataMatrixItem = "actionDataMatrix";
inline constexpr auto kMarkingRulesItem = "actionMarkingRules";
inline constexpr auto kSerialListItem = "actionSerialList";
inline constexpr auto kExitItem = "actionExit";
inline constexpr auto kMinimizeItem = "actionMinimize";
inline constexpr auto kPreviewItem = "actionPreview";
inline constexpr auto kControllerMenu = "menuController";
// One item per profile: this prefix and the profile's command-line name ("actionController_grbl").
inline constexpr auto kControllerItemPrefix = "actionController_";
inline constexpr auto kReadMeItem = "actionReadMe";
inline constexpr auto kAboutItem = "actionAbout";

// File > Save As's dialog, the output location.
inline constexpr auto kSaveAsForm = "SaveAsForm";

// File > Fixed Number of Digits...'s dialog and its list of widths.
inline constexpr auto kFixedDigitsDialog = "FixedDigitsDialog";
inline constexpr auto kFixedDigitsWidth = "FixedDigitsWidth";
inline constexpr auto kFixedDigitsProblem = "FixedDigitsProblem";

// File > Serial Format...'s dialog: the template, one button per field that puts
// it in ("SerialFormatField_N", "SerialFormatField_YY", ...), the example, why OK
// did not take the template, and the button back to the number alone.
inline constexpr auto kSerialFormatDialog = "SerialFormatDialog";
inline constexpr auto kSerialFormatTemplate = "SerialFormatTemplate";
inline constexpr auto kSerialFormatFieldPrefix = "SerialFormatField_";
inline constexpr auto kSerialFormatExample = "SerialFormatExample";
inline constexpr auto kSerialFormatProblem = "SerialFormatProblem";
inline constexpr auto kSerialFormatNumberAlone = "SerialFormatNumberAlone";

// File > Spindle...'s dialog: its two entries, the standard profile's note and why
// OK did not take the entries.
inline constexpr auto kSpindleDialog = "SpindleDialog";
inline constexpr auto kSpindleSpeed = "SpindleSpeed";
inline constexpr auto kDwellSeconds = "DwellSeconds";
inline constexpr auto kSpindleStandardNote = "SpindleStandardNote";
inline constexpr auto kSpindleProblem = "SpindleProblem";

// File > Load Position...'s dialog.
inline constexpr auto kLoadPositionDialog = "LoadPositionDialog";
inline constexpr auto kLoadPositionX = "LoadPositionX";
inline constexpr auto kLoadPositionY = "LoadPositionY";
inline constexpr auto kLoadPositionZ = "LoadPositionZ";
inline constexpr auto kLoadPositionNone = "LoadPositionNone";
inline constexpr auto kLoadPositionProblem = "LoadPositionProblem";

// File > Job Log Location...'s dialog: the three places, the file's path and its
// Browse... (with the file dialog it opens), the server's address, and why OK did
// not take them.
inline constexpr auto kJobLogLocationDialog = "JobLogLocationDialog";
inline constexpr auto kLogUsualFile = "LogUsualFile";
inline constexpr auto kLogOtherFile = "LogOtherFile";
inline constexpr auto kLogFilePath = "LogFilePath";
inline constexpr auto kLogBrowse = "LogBrowse";
inline constexpr auto kLogBrowseDialog = "LogBrowseDialog";
inline constexpr auto kLogOnServer = "LogOnServer";
inline constexpr auto kLogServerAddress = "LogServerAddress";
inline constexpr auto kLogLocationProblem = "LogLocationProblem";

// The question asked when the chosen place holds no job log yet, and its answers.
inline constexpr auto kMakeNewLogQuestion = "MakeNewLogQuestion";
inline constexpr auto kMakeNewLog = "MakeNewLog";
inline constexpr auto kKeepLogLocation = "KeepLogLocation";

// File > Fixture...'s dialog: the four layouts, a grid's columns, rows, pitches
// and order, a list's CSV file and its Browse... (with the file dialog it opens),
// one box per work offset ("FixtureOffset_G54", "FixtureOffset_G59.1"), the slots
// left empty, the clearance, the drawing of the slots and why OK did not take them.
inline constexpr auto kFixtureDialog = "FixtureDialog";
inline constexpr auto kFixtureSingle = "FixtureSingle";
inline constexpr auto kFixtureGrid = "FixtureGrid";
inline constexpr auto kFixtureList = "FixtureList";
inline constexpr auto kFixtureOffsets = "FixtureOffsets";
inline constexpr auto kFixtureColumns = "FixtureColumns";
inline constexpr auto kFixtureRows = "FixtureRows";
inline constexpr auto kFixturePitchX = "FixturePitchX";
inline constexpr auto kFixturePitchY = "FixturePitchY";
inline constexpr auto kFixtureOrder = "FixtureOrder";
inline constexpr auto kFixtureListFile = "FixtureListFile";
inline constexpr auto kFixtureBrowse = "FixtureBrowse";
inline constexpr auto kFixtureBrowseDialog = "FixtureBrowseDialog";
inline constexpr auto kFixtureOffsetPrefix = "FixtureOffset_";
inline constexpr auto kFixtureSkips = "FixtureSkips";
inline constexpr auto kFixtureClearance = "FixtureClearance";
inline constexpr auto kFixtureDrawing = "FixtureDrawing";
inline constexpr auto kFixtureProblem = "FixtureProblem";

// File > Serials from a List...'s dialog: counted or listed, the list's file and
// its Browse... (with the file dialog it opens), the CSV column, what the list
// holds and why OK did not take it.
inline constexpr auto kSerialListDialog = "SerialListDialog";
inline constexpr auto kSerialListOff = "SerialListOff";
inline constexpr auto kSerialListOn = "SerialListOn";
inline constexpr auto kSerialListFile = "SerialListFile";
inline constexpr auto kSerialListBrowse = "SerialListBrowse";
inline constexpr auto kSerialListBrowseDialog = "SerialListBrowseDialog";
inline constexpr auto kSerialListColumn = "SerialListColumn";
inline constexpr auto kSerialListSummary = "SerialListSummary";
inline constexpr auto kSerialListProblem = "SerialListProblem";

// File > Data Matrix...'s dialog: the code on or off, what it carries (the text,
// a template, or a unique identifier's CAGE code and part number), its module,
// the tool (and a flat end mill's diameter), its place, the example of the next
// plate's data and why OK did not take them.
inline constexpr auto kDataMatrixDialog = "DataMatrixDialog";
inline constexpr auto kDataMatrixOn = "DataMatrixOn";
inline constexpr auto kDataMatrixText = "DataMatrixText";
inline constexpr auto kDataMatrixTemplate = "DataMatrixTemplate";
inline constexpr auto kDataMatrixTemplateEntry = "DataMatrixTemplateEntry";
inline constexpr auto kDataMatrixIdentifier = "DataMatrixIdentifier";
inline constexpr auto kDataMatrixCage = "DataMatrixCage";
inline constexpr auto kDataMatrixPart = "DataMatrixPart";
inline constexpr auto kDataMatrixModule = "DataMatrixModule";
inline constexpr auto kDataMatrixTool = "DataMatrixTool";
inline constexpr auto kDataMatrixDiameter = "DataMatrixDiameter";
inline constexpr auto kDataMatrixPlace = "DataMatrixPlace";
inline constexpr auto kDataMatrixExample = "DataMatrixExample";
inline constexpr auto kDataMatrixProblem = "DataMatrixProblem";

// File > Marking Rules...'s dialog: one choice per rule and the limits of each
// ("MarkingRulesLimits_atf").
inline constexpr auto kMarkingRulesDialog = "MarkingRulesDialog";
// "MarkingRules_none", "MarkingRules_atf", "MarkingRules_mil130".
inline constexpr auto kMarkingRulesPrefix = "MarkingRules_";
inline constexpr auto kMarkingRulesLimits = "MarkingRulesLimits_";
inline constexpr auto kMarkingRulesProblem = "MarkingRulesProblem";

// The job's date in File > Serial Format...'s dialog, and the button back to today.
inline constexpr auto kSerialFormatDate = "SerialFormatDate";
inline constexpr auto kSerialFormatToday = "SerialFormatToday";

}  // namespace serial_engraver::object_names
