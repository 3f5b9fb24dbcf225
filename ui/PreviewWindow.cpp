/*
 * Builds the preview window: a plate spin box and a save button above a stack that shows either
 * the painted drawing or the reason there is none, with the caption lines below. A settings change
 * only marks the preview stale and arms a zero-length single-shot timer, so a burst of changes
 * becomes one refresh. Refresh asks the owner's callback for the entries, works out the chosen
 * plate (and, on a fixture, its first load) and stores them in members that the canvas paints from
 * by reference. Saving renders that same stored outcome as PNG or SVG with a caption band, and
 * writes it in one step while refusing any job log path.
 */
#include "ui/PreviewWindow.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "Version.h"
#include "job/AtomicFile.h"
#include "job/JobLogTarget.h"
#include "job/JobRequest.h"
#include "preview/LoadDrawing.h"
#include "preview/PlateLayout.h"
#include "preview/SvgDrawing.h"
#include "ui/FileTarget.h"
#include "ui/PreviewPainter.h"
#include "ui/PreviewWords.h"
#include "ui/ProblemBox.h"
#include "ui/QtText.h"
#include "ui/ReasonMessages.h"
#include "ui/StartWords.h"
#include "ui/ScreenFit.h"

namespace serial_engraver {

// The drawing itself, painted afresh at every size.
class PlateCanvas : public QWidget {
 public:
  // Holds references to the window's outcome_ and load_ rather than copies, so once refresh
  // replaces them, a call to update() is all the canvas needs; the window owns both members and
  // the canvas sits among its child widgets.
  PlateCanvas(const preview::PreviewOutcome& outcome,
              const std::optional<preview::LoadPicture>& load, QWidget* parent)
      : QWidget(parent), outcome_(outcome), load_(load) {
    setObjectName(QStringLiteral("PlateDrawing"));
    setMinimumSize(240, 180);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Tells Qt that paintEvent covers the widget, so the background is not erased first; for that
    // reason the branch with no preview fills the whole rect white itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  // The starting drawing size comes from the window's constants; pictureSize also falls back to it
  // when the canvas is below its minimum size.
  [[nodiscard]] QSize sizeHint() const override {
    return {PreviewWindow::kDrawingWidth, PreviewWindow::kDrawingHeight};
  }

 protected:
  // The layout is worked out afresh from the current width and height at every paint, without the
  // caption band that a saved picture adds; a first load, when there is one, is drawn instead of
  // the plate alone.
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    if (!outcome_.preview) {
      painter.fillRect(rect(), Qt::white);
      return;
    }
    if (load_) {
      PaintLoad(painter, *load_, preview::LayOutLoad(*load_, width(), height(), false));
      return;
    }
    PaintPlate(painter, *outcome_.preview,
               preview::LayOutPlate(outcome_.preview->drawing, width(), height(), false));
  }

 private:
  const preview::PreviewOutcome& outcome_;
  const std::optional<preview::LoadPicture>& load_;
};

// Nothing is worked out here: stale_ starts true, so the first showEvent runs refresh. The spin
// box keeps its range of 1 to 1 until refresh learns the plate count.
PreviewWindow::PreviewWindow(std::function<JobSettings()> entries,
                             std::function<std::filesystem::path()> jobLog, QWidget* parent)
    : QWidget(parent, Qt::Window), entries_(std::move(entries)), jobLog_(std::move(jobLog)) {
  setObjectName(QStringLiteral("Preview"));
  setWindowTitle(tr("%1 - Preview").arg(FromStd(kProgramName)));
  setAttribute(Qt::WA_DeleteOnClose);

  auto* plateLabel = new QLabel(tr("&Plate:"), this);
  plate_ = new QSpinBox(this);
  plate_->setObjectName(QStringLiteral("PlateSelector"));
  plate_->setRange(1, 1);
  plate_->setToolTip(tr("Which plate of the job to show: 1 is the first"));
  plateLabel->setBuddy(plate_);
  save_ = new QPushButton(tr("&Save Picture…"), this);
  save_->setObjectName(QStringLiteral("SavePicture"));
  save_->setToolTip(tr("Save the drawing as an SVG or PNG picture"));

  // The reason label is the stack's second page, shown in place of the canvas when there is no
  // drawing.
  canvas_ = new PlateCanvas(outcome_, load_, this);
  reason_ = new QLabel(this);
  reason_->setObjectName(QStringLiteral("PreviewReason"));
  reason_->setAlignment(Qt::AlignCenter);
  reason_->setWordWrap(true);
  reason_->setMargin(24);
  reason_->setMinimumSize(240, 180);
  pages_ = new QStackedWidget(this);
  pages_->addWidget(canvas_);
  pages_->addWidget(reason_);

  info_ = new QLabel(this);
  info_->setObjectName(QStringLiteral("PlateInfo"));
  info_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  info_->setWordWrap(true);  // a long plate line must not hold the window wide

  auto* controls = new QHBoxLayout;
  controls->addWidget(plateLabel);
  controls->addWidget(plate_);
  controls->addStretch(1);
  controls->addWidget(save_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(controls);
  layout->addWidget(pages_, 1);
  layout->addWidget(info_);

  // Changes arriving together (every key of a typed number before the window
  // repaints) make one update.
  pending_ = new QTimer(this);
  // A zero interval fires on the next pass of the event loop; single-shot mode, together with the
  // isActive check in settingsChanged, keeps at most one refresh pending.
  pending_->setSingleShot(true);
  pending_->setInterval(0);
  connect(pending_, &QTimer::timeout, this, &PreviewWindow::refresh);
  // Choosing another plate takes the same deferred path as a change to the settings.
  connect(plate_, &QSpinBox::valueChanged, this, &PreviewWindow::settingsChanged);
  connect(save_, &QPushButton::clicked, this, &PreviewWindow::onSaveClicked);
}

PreviewWindow::~PreviewWindow() = default;

// QRect::right() is left + width - 1, hence the + 1 when x is taken from it. Example: on a screen
// spanning x 0 to 1919 with the owner at 600 to 1319, roomRight is 1919 - 1319 - 8 = 592 and
// roomLeft is 600 - 8 - 0 = 592. A preview 700 wide fits neither side, so it is narrowed to 592
// and placed at x 1328, just right of the gap.
void PreviewWindow::placeBeside(QWidget* owner) {
  const QScreen* screen = owner->screen();
  // Without a screen there is nothing to measure against, so the window keeps its position.
  if (screen == nullptr) {
    return;
  }
  constexpr int kGap = 8;
  const QRect available = screen->availableGeometry();
  QRect beside = owner->frameGeometry();
  // The frame is not known before the window is shown: allow for a title bar.
  constexpr int kTitleBar = 32;
  QSize size = sizeHint().expandedTo(minimumSizeHint()) + QSize(0, kTitleBar);
  int roomRight = available.right() - beside.right() - kGap;
  int roomLeft = beside.left() - kGap - available.left();
  // A main window centred on a small or highly scaled screen leaves neither side
  // room for the smallest preview, though the two sides together would: it moves
  // to the left edge rather than have the preview opened over it.
  const int least = minimumSizeHint().width();
  // Example: screen 0 to 1279, owner 400 to 999, least 400. roomRight 272 and roomLeft 392 are
  // both short, but 272 + 392 + 8 = 672 is enough, so the owner moves to x 0 (right edge 599). The
  // last test leaves an owner that already sits at the left edge where it is.
  if (roomRight < least && roomLeft < least && roomRight + roomLeft + kGap >= least &&
      beside.left() > available.left()) {
    beside.moveLeft(available.left());
    owner->move(beside.topLeft());
    // Room is measured again from the moved frame; roomLeft becomes -8, which leaves only the
    // right side.
    roomRight = available.right() - beside.right() - kGap;
    roomLeft = beside.left() - kGap - available.left();
  }
  int x = beside.right() + 1 + kGap;
  // The right of the owner is preferred; the left is used only when the right is too narrow and
  // the left is wide enough.
  if (roomRight < size.width() && roomLeft >= size.width()) {
    x = beside.left() - kGap - size.width();
  } else if (roomRight < size.width()) {
    // No room beside the window on a small screen: narrow the preview to the wider
    // side, so that at most the right-hand (or left-hand) edge of the main window
    // lies under it and the entry fields stay in view.
    const bool right = roomRight >= roomLeft;
    // The width never drops below the minimum, even when the chosen side is narrower; the preview
    // then overlaps that edge of the owner.
    size.setWidth(std::max(minimumSizeHint().width(), right ? roomRight : roomLeft));
    // resize takes the size without the frame, so the title-bar allowance added to size is taken
    // off again.
    resize(size.width(), size.height() - kTitleBar);
    x = right ? available.right() + 1 - size.width() : available.left();
  }
  // The top lines up with the owner's and is pulled up so the bottom stays on screen; the max
  // keeps the upper bound at the screen top when the window is taller than the screen, so clamp
  // never gets a low bound above its high one.
  const int y = std::clamp(beside.top(), available.top(),
                           std::max(available.top(), available.bottom() + 1 - size.height()));
  move(x, y);
}

// Only marks the preview stale; while the window is hidden the timer stays off and showEvent does
// the work instead.
void PreviewWindow::settingsChanged() {
  stale_ = true;
  if (isVisible() && !pending_->isActive()) {
    pending_->start();
  }
}

// Fitting comes before the base class shows the window, and the refresh here lets the first paint
// show the current entries rather than an empty outcome.
void PreviewWindow::showEvent(QShowEvent* event) {
  FitOnScreen(this);  // its caption line in view on a small or highly scaled screen
  QWidget::showEvent(event);
  if (stale_) {
    refresh();  // before the first paint
  }
}

// Stopping the timer lets a direct call, such as the one from onSaveClicked, stand for the pending
// one. A hidden window keeps stale_ set, so the next showEvent catches up.
void PreviewWindow::refresh() {
  pending_->stop();
  if (!isVisible()) {
    stale_ = true;  // worked out when shown again
    return;
  }
  stale_ = false;
  // updates_ counts only the refreshes that got past the visibility check.
  ++updates_;
  shown_ = entries_();
  outcome_ = preview::PreviewPlate(shown_, plate_->value());
  load_.reset();
  // A load is worked out only when the plate itself drew and the fixture is not a single part;
  // otherwise load_ stays reset, and both the canvas and the save path draw the plate alone.
  if (outcome_.preview && shown_.fixture.kind != FixtureKind::Single) {
    load_ = preview::PreviewFirstLoad(shown_).picture;
  }

  {
    // Blocked so that setMaximum and setValue, either of which may change the value, do not emit
    // valueChanged into settingsChanged and queue another refresh. The maximum is at least 1
    // because the range starts at 1, and setValue shows the plate the preview actually drew.
    const QSignalBlocker quiet(plate_);
    plate_->setMaximum(std::max(1, outcome_.plate_count));
    if (outcome_.preview) {
      plate_->setValue(outcome_.preview->plate);
    }
  }
  // With zero plates there is nothing to choose, and without a preview there is nothing to save.
  plate_->setEnabled(outcome_.plate_count > 0);
  save_->setEnabled(outcome_.preview.has_value());
  if (outcome_.preview) {
    // The info label stacks the load caption (when there is a load), the plate line, and one line
    // for each machine option that is not at its default.
    const QString plateLine = PlateLineText(preview::CaptionOf(*outcome_.preview));
    info_->setText((load_ ? LoadCaptionText(load_->caption) + QLatin1Char('\n') : QString()) +
                   plateLine + MachineOptionLines(shown_));
    pages_->setCurrentWidget(canvas_);
  } else {
    reason_->setText(reasonText());
    info_->clear();
    pages_->setCurrentWidget(reason_);
  }
  // The canvas keeps no copy of the outcome, so it must be told to repaint from the new members.
  canvas_->update();
}

QString PreviewWindow::reasonText() const {
  return NoDrawingMessage(outcome_.reason, shown_.units);
}

// Example: a canvas laid out at 800 by 500 gives 800 by 500 + kCaptionBandPixels. A canvas
// narrower or shorter than its 240 by 180 minimum is replaced by the 640 by 440 hint.
QSize PreviewWindow::pictureSize() const {
  QSize size = canvas_->size();
  if (size.width() < canvas_->minimumWidth() || size.height() < canvas_->minimumHeight()) {
    size = canvas_->sizeHint();
  }
  // The caption line goes below the drawing, which keeps its size and scale.
  return {size.width(), size.height() + static_cast<int>(preview::kCaptionBandPixels)};
}

// problem must point to a string; it is set on every false return and left alone on true. The
// picture comes from the stored outcome and load, not from fresh entries, so it matches what the
// window last showed.
bool PreviewWindow::savePicture(const QString& path, QString* problem) const {
  if (!outcome_.preview) {
    *problem = tr("There is no drawing to save. %1").arg(reasonText());
    return false;
  }
  // Drops one trailing full stop from the reason, so the wrapping sentence ends with a single one:
  // a reason of "Disk full." reads "...: Disk full."
  const auto failed = [&](const QString& reason) {
    QString sentence = reason;
    if (sentence.endsWith(QLatin1Char('.'))) {
      sentence.chop(1);
    }
    *problem =
        tr("Could not save the picture \"%1\": %2.").arg(QDir::toNativeSeparators(path), sentence);
    return false;
  };
  const QSize size = pictureSize();
  QByteArray bytes;
  // Only a png suffix, in any letter case, gives PNG; any other name, including one with no
  // suffix, is written as SVG.
  if (QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0) {
    QBuffer buffer(&bytes);
    const QImage image =
        load_ ? RenderLoad(*load_, size, true) : RenderPlate(*outcome_.preview, size, true);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
      return failed(tr("PNG encoding failed"));
    }
  } else {
    const std::string svg =
        load_ ? preview::LoadSvgText(*load_, size.width(), size.height())
              : preview::SvgText(*outcome_.preview, size.width(), size.height());
    bytes = QByteArray(svg.data(), static_cast<qsizetype>(svg.size()));
  }
  const std::filesystem::path target = QFile::encodeName(path).toStdString();
  // The log the window records in, and the usual one: neither is ever replaced.
  const std::filesystem::path chosen = jobLog_ ? jobLog_() : std::filesystem::path();
  // Both paths are checked before anything is written, so a picture is never written over either
  // log; an entry with no value is skipped.
  for (const auto& log : {std::optional(chosen), job::LogPathFor(std::nullopt)}) {
    if (log && job::IsJobLogFile(target, *log)) {
      return failed(TargetProblemText(TargetProblem::IsTheJobLog, path));
    }
  }
  // WriteFileAtomically replaces an existing file in one step, and a FileWriteError reports how
  // far it got.
  try {
    WriteFileAtomically(target, [&bytes](std::ostream& out) {
      out.write(bytes.constData(), static_cast<std::streamsize>(bytes.size()));
    });
  } catch (const FileWriteError& error) {
    // replaced means the new file is already in place and only the folder flush failed, so the
    // message says the picture was saved yet the call still returns false.
    if (error.failure().replaced) {
      *problem = tr("The picture was saved to \"%1\", but its folder could not be flushed to "
                    "disk (%2), so the new file may be lost if the power fails.")
                     .arg(QDir::toNativeSeparators(path), WriteFailureReason(error.failure()));
      return false;
    }
    return failed(WriteFailureReason(error.failure()));
  }
  return true;
}

// A refresh still waiting on the timer runs first, so the saved picture and the suggested name
// follow the latest entries.
void PreviewWindow::onSaveClicked() {
  if (pending_->isActive()) {
    refresh();  // save what the settings give now
  }
  if (!outcome_.preview) {
    return;
  }
  const QString svgFilter = tr("SVG picture (*.svg)");
  const QString pngFilter = tr("PNG picture (*.png)");
  // The dialog opens in the last folder saved to, or in the home folder the first time, suggesting
  // Plate- plus the plate number with .svg.
  const QString folder = lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_;
  const QString suggested = QDir(folder).filePath(
      QStringLiteral("Plate-%1.svg").arg(FromStd(outcome_.preview->plate_number)));
  QString filter = svgFilter;
  QString path = QFileDialog::getSaveFileName(
      this, tr("Save Picture"), suggested, svgFilter + QStringLiteral(";;") + pngFilter, &filter);
  if (path.isEmpty()) {
    return;
  }
  // A name typed without a suffix gets the chosen filter's suffix; a name with any suffix keeps
  // it, and savePicture decides the format by it.
  if (QFileInfo(path).suffix().isEmpty()) {
    path += filter == pngFilter ? QStringLiteral(".png") : QStringLiteral(".svg");
  }
  // The folder is remembered before saving, so it is kept even when the save fails.
  lastFolder_ = QFileInfo(path).absolutePath();
  QString problem;
  if (!savePicture(path, &problem)) {
    // ShowProblem does not block, so this returns while the warning is still up.
    ShowProblem(this, windowTitle(), problem);
  }
}

}  // namespace serial_engraver
