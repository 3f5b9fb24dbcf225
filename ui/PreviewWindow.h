// Preview, a modeless and resizable window beside the operator's window: the
// toolpath that the program for the current settings would cut on one plate (on a
// fixture, its whole first load), seen from +Z with Y up. It asks its owner for the entries whenever they changed,
// at most once per pass of the event loop, and only while it is shown.
#pragma once

#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>

#include "generator/JobSettings.h"
#include "preview/LoadPreview.h"
#include "preview/PlatePreview.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTimer;

namespace serial_engraver {

class PlateCanvas;

class PreviewWindow : public QWidget {
  Q_OBJECT

 public:
  // The drawing's size when the window first opens.
  static constexpr int kDrawingWidth = 640;
  static constexpr int kDrawingHeight = 440;

  // entries gives the operator's entries as they stand (see preview::PreviewPlate);
  // jobLog the job log the window records jobs in, never overwritten by a picture.
  explicit PreviewWindow(std::function<JobSettings()> entries,
                         std::function<std::filesystem::path()> jobLog = {},
                         QWidget* parent = nullptr);
  ~PreviewWindow() override;

  // Puts the window beside owner on owner's screen, so that it covers as little of
  // it as it can: to its right, else to its left; where neither side has room but
  // both together would, owner moves to the screen's left edge first; else against
  // the screen's right edge.
  void placeBeside(QWidget* owner);

  // The settings changed: the preview follows once the event loop runs again.
  void settingsChanged();

  // What the window shows now: a drawing, or the reason there is none.
  [[nodiscard]] const preview::PreviewOutcome& outcome() const { return outcome_; }
  // A job with a fixture: its first load, which the window draws instead of the
  // chosen plate alone; nothing otherwise.
  [[nodiscard]] const std::optional<preview::LoadPicture>& load() const { return load_; }
  // The entries it was worked out from.
  [[nodiscard]] const JobSettings& shownEntries() const { return shown_; }
  // How often the preview was worked out since the window was made.
  [[nodiscard]] int updateCount() const { return updates_; }

  // Saves the drawing as the window shows it, with its caption line: SVG, or PNG
  // when the name ends in ".png". False with the reason when there is no drawing
  // or the file could not be written; an existing file is replaced in one step.
  bool savePicture(const QString& path, QString* problem) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void refresh();
  void onSaveClicked();
  // Why there is no drawing, in the window's words.
  [[nodiscard]] QString reasonText() const;
  [[nodiscard]] QSize pictureSize() const;

  std::function<JobSettings()> entries_;
  std::function<std::filesystem::path()> jobLog_;
  preview::PreviewOutcome outcome_;
  std::optional<preview::LoadPicture> load_;
  JobSettings shown_;
  int updates_ = 0;
  bool stale_ = true;
  QString lastFolder_;

  QSpinBox* plate_ = nullptr;
  QPushButton* save_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  PlateCanvas* canvas_ = nullptr;
  QLabel* reason_ = nullptr;
  QLabel* info_ = nullptr;
  QTimer* pending_ = nullptr;
};

}  // namespace serial_engraver
