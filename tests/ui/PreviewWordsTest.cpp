// The preview's words in the window: every label painted on the drawing and the
// line under it pass through tr(), and with no translation loaded they read exactly
// as the saved SVG picture's English. A translation that shouts every text shows
// that nothing the window shows of the preview bypasses it.
#include <QLabel>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTest>
#include <QTranslator>
#include <memory>
#include <variant>

#include "WindowTestSupport.h"
#include "generator/JobOptions.h"
#include "preview/PlateLayout.h"
#include "preview/PlatePicture.h"
#include "preview/PlatePreview.h"
#include "preview/SvgWords.h"
#include "ui/PreviewPainter.h"
#include "ui/PreviewWindow.h"
#include "ui/PreviewWords.h"
#include "ui/QtText.h"
#include "ui/ReasonMessages.h"

// The data tables carry what a label says.
Q_DECLARE_METATYPE(serial_engraver::preview::Words)

namespace serial_engraver {
namespace {

using preview::MarkName;
using preview::PlateCaption;
using preview::ScaleLength;
using preview::Words;

// Every text of every context, in capitals: "%1 in" becomes "%1 IN".
class ShoutingTranslator : public QTranslator {
 public:
  // Context, disambiguation and plural count are ignored, so this one translator answers every
  // tr() call in every class. Uppercasing leaves "%" and digits as they are, so placeholders such
  // as %1 still receive their arguments after translation.
  [[nodiscard]] QString translate(const char* /*context*/, const char* source,
                                  const char* /*disambiguation*/, int /*n*/) const override {
    return QString::fromUtf8(source).toUpper();
  }
  // A QTranslator with nothing loaded reports itself empty; this one claims to hold texts even
  // though it has no loaded file.
  [[nodiscard]] bool isEmpty() const override { return false; }
};

// While alive, every tr() of the program goes through the shouting translation.
class Shouting {
 public:
  // The translator is a member, so it exists for exactly as long as it is installed: it is removed
  // in the destructor body, before the member itself is destroyed.
  Shouting() { QCoreApplication::installTranslator(&translator_); }
  ~Shouting() { QCoreApplication::removeTranslator(&translator_); }
  // Non-copyable, so each installation has exactly one owner that removes it.
  Shouting(const Shouting&) = delete;
  Shouting& operator=(const Shouting&) = delete;

 private:
  ShoutingTranslator translator_;
};

// A paint device that keeps the texts painted on it, in order, and nothing else.
class TextRecorder : public QPaintDevice {
 public:
  // engine_ holds a reference to texts_. texts_ is declared before engine_, so it is constructed
  // first and the reference is valid from the start.
  TextRecorder(int width, int height) : engine_(texts_), width_(width), height_(height) {}
  ~TextRecorder() override = default;

  // paintEngine() is const but must return a non-const engine, which is why engine_ is declared
  // mutable.
  [[nodiscard]] QPaintEngine* paintEngine() const override { return &engine_; }
  [[nodiscard]] const QStringList& texts() const { return texts_; }

 protected:
  // Reports the requested size at a fixed 96 dots per inch and a pixel ratio of 1. Any metric not
  // listed falls back to QPaintDevice.
  [[nodiscard]] int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        return width_;
      case PdmHeight:
        return height_;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        // With a device pixel ratio of 1, the scaled ratio is just the base class's scale factor.
        return static_cast<int>(devicePixelRatioFScale());
      case PdmDepth:
        return 32;
      case PdmNumColors:
        return 0;
      default:
        return QPaintDevice::metric(metric);
    }
  }

 private:
  // The engine records only text. Every pixmap, path, polygon and state change is accepted and
  // thrown away.
  class Engine : public QPaintEngine {
   public:
    // Every feature, so that QPainter hands each text to drawTextItem as it is.
    explicit Engine(QStringList& texts) : QPaintEngine(AllFeatures), texts_(texts) {}
    // begin() and end() both succeed, so a QPainter on this device becomes active and finishes
    // without error.
    bool begin(QPaintDevice* /*device*/) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& /*state*/) override {}
    void drawPixmap(const QRectF& /*r*/, const QPixmap& /*pm*/, const QRectF& /*sr*/) override {}
    void drawPath(const QPainterPath& /*path*/) override {}
    void drawPolygon(const QPointF* /*points*/, int /*count*/, PolygonDrawMode /*mode*/) override {}
    // Texts are appended in the order the painter draws them, so the recorded list can be compared
    // element by element with the picture's labels.
    void drawTextItem(const QPointF& /*p*/, const QTextItem& item) override {
      texts_ << item.text();
    }
    // User marks this as a custom engine rather than one of Qt's built-in types.
    [[nodiscard]] Type type() const override { return User; }

   private:
    QStringList& texts_;
  };

  QStringList texts_;
  mutable Engine engine_;
  int width_;
  int height_;
};

// Previews plate 1 of the given entries. If there is no drawing, the run stops with the reason
// worded in inches, because none of the checks can proceed without a plate.
preview::PlatePreview PlateOf(const JobSettings& entries) {
  const preview::PreviewOutcome outcome = preview::PreviewPlate(entries, 1);
  if (!outcome.preview) {
    qFatal("no preview: %s", qPrintable(NoDrawingMessage(outcome.reason, Units::Inch)));
  }
  return *outcome.preview;
}

// The starting number and plate count are kept as text, exactly as a user would type them. The
// orientation number is passed unchanged to ApplyOrientation.
JobSettings Entries(const std::string& start, const std::string& count, int orientation) {
  JobSettings entries;
  entries.starting_number = start;
  entries.plate_count = count;
  ApplyOrientation(entries, orientation);
  return entries;
}

}  // namespace

// Each _data slot fills the rows for the test slot of the same name, and QtTest runs the test once
// per row.
class PreviewWordsTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindowSaysWhatTheSavedPictureSays_data();
  void theWindowSaysWhatTheSavedPictureSays();
  void thePainterWordsEveryLabelThroughTr_data();
  void thePainterWordsEveryLabelThroughTr();
  void theLineUnderTheDrawingGoesThroughTr();
  void theLineUnderTheDrawingNamesTheJobsUnit_data();
  void theLineUnderTheDrawingNamesTheJobsUnit();
  void aLineForEachMachineOptionThatIsNotItsDefault_data();
  void aLineForEachMachineOptionThatIsNotItsDefault();
};

// The rows cover every kind of Words the preview shows: mark names, scale lengths, plate captions
// across controllers, Z directions, units and retracts, plus slot names and fixture load captions.
void PreviewWordsTest::theWindowSaysWhatTheSavedPictureSays_data() {
  QTest::addColumn<Words>("words");
  QTest::newRow("+X") << Words{MarkName::PlusX};
  QTest::newRow("+Y") << Words{MarkName::PlusY};
  QTest::newRow("X0 Y0") << Words{MarkName::Origin};
  QTest::newRow("engraved") << Words{MarkName::Engraved};
  QTest::newRow("rapid") << Words{MarkName::Rapid};
  QTest::newRow("scale bar") << Words{ScaleLength{"0.05"}};
  QTest::newRow("caption, M98 sub-programs") << Words{
      PlateCaption{1, 10, "1234", "0.124", "0.434", "0.124", 0, ControllerProfile::Standard}};
  QTest::newRow("caption, LinuxCNC")
      << Words{PlateCaption{2, 3, "8", "0.124", "0.124", "0.124", 0, ControllerProfile::LinuxCnc,
                            ZDirection::Minus}};
  QTest::newRow("caption, GRBL with digits fixed")
      << Words{PlateCaption{3, 5, "001000", "1.364", "0.248", "0.248", 6, ControllerProfile::Grbl,
                            ZDirection::Minus}};
  QTest::newRow("caption, +Z into the work on GRBL")
      << Words{PlateCaption{1, 1, "8", "0.124", "0.124", "0.124", 0, ControllerProfile::Grbl,
                            ZDirection::Plus}};
  // A millimetre job names its unit after every length and on the scale bar.
  QTest::newRow("scale bar in millimetres") << Words{ScaleLength{"2", Units::Millimetre}};
  QTest::newRow("caption in millimetres")
      << Words{PlateCaption{1, 10, "1234", "11.03", "3", "3", 0, ControllerProfile::LinuxCnc,
                            ZDirection::Minus, Units::Millimetre}};
  QTest::newRow("caption in millimetres with digits fixed, spindle and load position") << Words{
      PlateCaption{2, 5, "SN-000042", "30.5", "3", "3", 6, ControllerProfile::Grbl,
                   ZDirection::Minus, Units::Millimetre, "12000", "2", "-100", "60", "25"}};
  QTest::newRow("caption in inches with a load position")
      << Words{PlateCaption{1, 1, "8", "0.124", "0.124", "0.124", 0, ControllerProfile::Standard,
                            ZDirection::Plus, Units::Inch, "", "", "-4", "2.5", "1"}};
  // The retract is named beside its line, and in the caption when it is not the rise
  // to the top of Z travel.
  QTest::newRow("retract to the top") << Words{MarkName::RetractToTop};
  QTest::newRow("retract to the safe Z") << Words{MarkName::RetractToSafeZ};
  QTest::newRow("no retract, classic") << Words{MarkName::RetractClassic};
  QTest::newRow("caption, retract to the safe Z only")
      << Words{PlateCaption{1, 1, "8", "0.124", "0.124", "0.124", 0, ControllerProfile::Grbl,
                            ZDirection::Minus, Units::Inch, "", "", "", "", "", Retract::SafeZ}};
  // A fixture's slot names and its first load's caption.
  QTest::newRow("slot number") << Words{preview::SlotName{4, ""}};
  QTest::newRow("slot of a work offset") << Words{preview::SlotName{2, "G59.1"}};
  QTest::newRow("load caption, grid with a skip")
      << Words{preview::LoadCaption{FixtureKind::Grid, SlotOrder::Rows, 3, 2, 6, 1, 5, 3}};
  QTest::newRow("load caption, slot list")
      << Words{preview::LoadCaption{FixtureKind::List, SlotOrder::Rows, 1, 1, 4, 0, 4, 2}};
  QTest::newRow("load caption, work offsets")
      << Words{preview::LoadCaption{FixtureKind::Offsets, SlotOrder::Rows, 1, 1, 3, 0, 3, 1}};
  QTest::newRow("load caption, snake with a code")
      << Words{preview::LoadCaption{FixtureKind::Grid, SlotOrder::Snake, 2, 2, 4, 0, 4, 1,
                                    "14x14", ".020", "SN-000123"}};
  QTest::newRow("caption, classic file")
      << Words{PlateCaption{1, 1, "8", "0.124", "0.124", "0.124", 0, ControllerProfile::Standard,
                            ZDirection::Plus, Units::Inch, "", "", "", "", "", Retract::MachineTop,
                            true}};
}

// No translator is installed here, so tr() returns its source text. The window's wording must
// therefore match the SVG's character for character. A caption has its own caption text besides
// its label, so that text is compared as well.
void PreviewWordsTest::theWindowSaysWhatTheSavedPictureSays() {
  QFETCH(Words, words);
  QCOMPARE(PictureLabelText(words), FromStd(preview::SvgLabel(words)));
  if (const auto* caption = std::get_if<PlateCaption>(&words)) {
    QCOMPARE(PlateCaptionText(*caption), FromStd(preview::SvgCaption(*caption)));
  }
}

// Two window sizes, each drawn with and without the shouting translation, give four rows.
void PreviewWordsTest::thePainterWordsEveryLabelThroughTr_data() {
  QTest::addColumn<bool>("shouting");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<int>("labels");
  for (const bool shouting : {false, true}) {
    const char* how = shouting ? "through a translation" : "as written";
    // +X, +Y, the retract's name, the scale bar, the legend's three names and the caption.
    QTest::addRow("with the legend, %s", how) << shouting << QSize(800, 600) << 8;
    // +X, +Y, the retract's name, X0 Y0 beside the mark, the scale bar and the caption.
    QTest::addRow("narrow, %s", how) << shouting << QSize(360, 420) << 6;
  }
}

void PreviewWordsTest::thePainterWordsEveryLabelThroughTr() {
  QFETCH(bool, shouting);
  QFETCH(QSize, size);
  QFETCH(int, labels);
  // The same plate is used in every row, so only the size and the translation change the painted
  // texts.
  const preview::PlatePreview plate = PlateOf(Entries("1234567890", "3", 5));
  // One layout feeds both the expected list and the painting, so both work from the same set of
  // labels.
  const preview::PlateLayout layout =
      preview::LayOutPlate(plate.drawing, size.width(), size.height(), true);
  QStringList expected;
  // The expected texts come from the device-free picture. Each Label primitive, in order,
  // contributes its SVG English, uppercased when shouting to mirror ShoutingTranslator.
  for (const preview::Primitive& primitive : preview::DrawPicture(plate, layout).primitives) {
    if (const auto* label = std::get_if<preview::Label>(&primitive.shape)) {
      const QString english = FromStd(preview::SvgLabel(label->words));
      expected << (shouting ? english.toUpper() : english);
    }
  }
  // Checking the count first makes a picture that gains or loses a label fail here, rather than as
  // a harder-to-read list mismatch.
  QCOMPARE(expected.size(), labels);

  // The translator stays alive until the end of the function, so it covers all of the painting
  // below.
  std::unique_ptr<Shouting> translation;
  if (shouting) {
    translation = std::make_unique<Shouting>();
  }
  TextRecorder recorder(size.width(), size.height());
  {
    // The painter is scoped so it ends, and the painting is finished, before the recorded texts
    // are compared.
    QPainter painter(&recorder);
    PaintPlate(painter, plate, layout);
  }
  // Equal lists show two things: every text the painter drew passed through tr(), in the picture's
  // order, and the painter drew no other text.
  QCOMPARE(recorder.texts(), expected);
}

void PreviewWordsTest::theLineUnderTheDrawingGoesThroughTr() {
  const testing_support::FreshHome home;
  JobSettings entries = Entries("0998", "5", 6);
  entries.digits = 6;
  entries.controller = ControllerProfile::Grbl;
  // The translation is installed before the window is built, so every tr() text the window sets is
  // shouted.
  const Shouting translation;
  // The lambda captures entries by reference. entries is declared before window, so it outlives
  // the window that reads it.
  PreviewWindow window([&entries] { return entries; });
  window.show();
  // Waits until the window is exposed before its label is read.
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto* line = window.findChild<QLabel*>(QStringLiteral("PlateInfo"));
  QVERIFY(line != nullptr);
  // Every word is uppercased, including "IN" and "(X)", which shows that each piece of the line
  // passes through tr(). The serial "0998" with digits set to 6 reads as 000998.
  QCOMPARE(line->text(),
           QStringLiteral("PLATE 1 OF 5: 000998; WIDTH 0.682 IN (X), HEIGHT 0.124 IN (Y); "
                          "DIGIT HEIGHT 0.124 IN; 6 DIGITS FIXED; FOR GRBL; "
                          "INTO THE WORK: +Z, UNUSUAL FOR GRBL"));
}

void PreviewWordsTest::theLineUnderTheDrawingNamesTheJobsUnit_data() {
  QTest::addColumn<bool>("millimetres");
  QTest::addColumn<QString>("line");
  QTest::newRow("inches") << false
                          << QStringLiteral(
                                 "Plate 1 of 2: 42; width 0.124 in (X), height 0.186 in "
                                 "(Y); digit height 0.124 in; for LinuxCNC");
  // In millimetres, the plate's width and height carry three decimals while the digit height reads
  // "3 mm". A second line, "units: mm", follows after a newline, the same text MachineOptionLines
  // gives for millimetres.
  QTest::newRow("millimetres")
      << true
      << QStringLiteral(
             "Plate 1 of 2: 42; width 3.000 mm (X), height 4.500 mm (Y); digit height "
             "3 mm; for LinuxCNC\nunits: mm");
}

// Both rows share the same entries apart from ApplyUnits, so any difference in the line comes from
// the unit alone.
void PreviewWordsTest::theLineUnderTheDrawingNamesTheJobsUnit() {
  QFETCH(bool, millimetres);
  QFETCH(QString, line);
  const testing_support::FreshHome home;
  JobSettings entries = Entries("42", "2", 2);
  entries.controller = ControllerProfile::LinuxCnc;
  ApplyZDirection(entries, ZDirection::Minus);
  if (millimetres) {
    ApplyUnits(entries, Units::Millimetre);
  }
  PreviewWindow window([&entries] { return entries; });
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QCOMPARE(window.findChild<QLabel*>(QStringLiteral("PlateInfo"))->text(), line);
}

// Each row moves one option away from its default. Every non-default option adds a line that
// begins with a newline, and with all options at their defaults the text is empty.
void PreviewWordsTest::aLineForEachMachineOptionThatIsNotItsDefault_data() {
  QTest::addColumn<int>("controller");  // a ControllerProfile
  QTest::addColumn<bool>("millimetres");
  QTest::addColumn<QString>("rpm");
  QTest::addColumn<QStringList>("park");
  QTest::addColumn<QString>("lines");
  // The controller is stored in the table as an int and cast back to ControllerProfile in the
  // test.
  const auto grbl = static_cast<int>(ControllerProfile::Grbl);
  const auto standard = static_cast<int>(ControllerProfile::Standard);
  QTest::newRow("every option at its default") << grbl << false << QString() << QStringList()
                                               << QString();
  QTest::newRow("millimetres") << grbl << true << QString() << QStringList()
                               << QStringLiteral("\nunits: mm");
  QTest::newRow("a spindle written") << grbl << false << QStringLiteral("12000") << QStringList()
                                     << QStringLiteral("\nspindle: 12000 RPM, dwell 2 s");
  // Under the standard profile the RPM is not written, so the line says the spindle is run by hand
  // instead of giving the RPM and dwell.
  QTest::newRow("a spindle the standard profile does not write")
      << standard << false << QStringLiteral("12000") << QStringList()
      << QStringLiteral("\nspindle: by hand for M98 sub-programs");
  QTest::newRow("a load position in inches")
      << standard << false << QString() << QStringList{"-4", "2.5", "1"}
      << QStringLiteral("\nload position: X-4 Y2.5 Z1 in");
}

// MachineOptionLines takes settings alone, so this test builds them directly, with no window.
void PreviewWordsTest::aLineForEachMachineOptionThatIsNotItsDefault() {
  QFETCH(int, controller);
  QFETCH(bool, millimetres);
  QFETCH(QString, rpm);
  QFETCH(QStringList, park);
  QFETCH(QString, lines);
  JobSettings settings;
  settings.controller = static_cast<ControllerProfile>(controller);
  settings.units = millimetres ? Units::Millimetre : Units::Inch;
  settings.spindle_rpm = rpm.toStdString();
  // park is either empty or holds exactly three entries, read as X, Y and Z.
  if (!park.isEmpty()) {
    settings.park_x = park[0].toStdString();
    settings.park_y = park[1].toStdString();
    settings.park_z = park[2].toStdString();
  }
  QCOMPARE(MachineOptionLines(settings), lines);
}

}  // namespace serial_engraver

// QTEST_MAIN creates the application that Shouting installs its translator into, and runs each
// private slot in turn.
QTEST_MAIN(serial_engraver::PreviewWordsTest)
#include "PreviewWordsTest.moc"
