// One whole preview update as the window makes it for a 15-digit number: the
// program text for the chosen plate, read back through the toolpath reader, drawn,
// and painted into an image the size of the preview's drawing. Goal: a median well
// inside one 60 Hz frame (under 4 ms). The parts are timed as well.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <string>

#include "generator/JobOptions.h"
#include "generator/JobSettings.h"
#include "preview/PlateLayout.h"
#include "preview/PlatePreview.h"
#include "preview/SvgDrawing.h"
#include "ui/PreviewPainter.h"
#include "ui/PreviewWindow.h"

namespace {

using serial_engraver::JobSettings;
namespace preview = serial_engraver::preview;

// The window's entries for a 15-digit number; orientation 5 reads along X, the
// widest drawing on a landscape window.
JobSettings Entries() {
  JobSettings entries;
  entries.starting_number = "123456789012345";
  entries.plate_count = "10";
  serial_engraver::ApplyOrientation(entries, 5);
  return entries;
}

// Paints the plate over the whole canvas, as the preview window does.
void PaintInto(QImage& canvas, const preview::PlatePreview& preview) {
  QPainter painter(&canvas);
  serial_engraver::PaintPlate(
      painter, preview,
      preview::LayOutPlate(preview.drawing, canvas.width(), canvas.height(), false));
  painter.end();
  benchmark::DoNotOptimize(canvas.constBits());
}

void PreviewUpdate(benchmark::State& state) {
  const JobSettings entries = Entries();
  QImage canvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    const preview::PreviewOutcome outcome = preview::PreviewPlate(entries, 1);
    PaintInto(canvas, *outcome.preview);
  }
}

void ProgramToolpathAndDrawing(benchmark::State& state) {
  const JobSettings entries = Entries();
  for (auto _ : state) {
    const preview::PreviewOutcome outcome = preview::PreviewPlate(entries, 1);
    benchmark::DoNotOptimize(outcome.preview->drawing.strokes.data());
  }
}

void PaintOnly(benchmark::State& state) {
  const preview::PreviewOutcome outcome = preview::PreviewPlate(Entries(), 1);
  QImage canvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    PaintInto(canvas, *outcome.preview);
  }
}

void SvgPicture(benchmark::State& state) {
  const preview::PreviewOutcome outcome = preview::PreviewPlate(Entries(), 1);
  for (auto _ : state) {
    const std::string svg = preview::SvgText(*outcome.preview);
    benchmark::DoNotOptimize(svg.data());
  }
}

constexpr int kWidth = serial_engraver::PreviewWindow::kDrawingWidth;
constexpr int kHeight = serial_engraver::PreviewWindow::kDrawingHeight;

BENCHMARK(PreviewUpdate)
    ->Args({kWidth, kHeight})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(ProgramToolpathAndDrawing)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(PaintOnly)
    ->Args({kWidth, kHeight})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(SvgPicture)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  // Text needs a font database, hence an application; no screen is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  }
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
