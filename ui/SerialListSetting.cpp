/*
 * Keeps the serial list choice in the stored settings and turns the chosen file into the texts the
 * job engraves, with the lines the window shows for them. ReadSerialListFile opens the file, hands
 * the stream to ReadSerialList from the generator and turns any failure into a message naming the
 * file. SerialListSummary and SerialListLine then describe the texts it read, by count, first and
 * last.
 */
#include "ui/SerialListSetting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <variant>

#include "generator/SerialList.h"
#include "ui/QtText.h"
#include "ui/ReasonMessages.h"
#include "ui/StoredSettings.h"

namespace serial_engraver {
namespace {

const QString kFileKey = QStringLiteral("serialList/file");
const QString kColumnKey = QStringLiteral("serialList/column");

}  // namespace

SerialListChoice LoadSerialListChoice() {
  const QSettings settings = StoredSettings();
  SerialListChoice choice;
  choice.file = settings.value(kFileKey).toString();
  // A column stored without a file would describe nothing, so it reads as empty.
  choice.column = choice.chosen() ? settings.value(kColumnKey).toString() : QString();
  return choice;
}

void SaveSerialListChoice(const SerialListChoice& choice) {
  QSettings settings = StoredSettings();
  settings.setValue(kFileKey, choice.file);
  settings.setValue(kColumnKey, choice.column);
}

QString ReadSerialListFile(const SerialListChoice& choice, std::vector<std::string>& texts) {
  // Cleared first, so every failing return below leaves texts empty.
  texts.clear();
  const QString shown = QDir::toNativeSeparators(choice.file);
  // A folder opens as a stream on some systems and reads as nothing: refused by name.
  if (QFileInfo(choice.file).isDir()) {
    return QObject::tr("the serial list %1 cannot be read: it is a folder").arg(shown);
  }
  // Binary mode passes the bytes, line endings included, to the reader untranslated; encodeName
  // gives the path in the file system's local encoding.
  std::ifstream in(QFile::encodeName(choice.file).toStdString(), std::ios::binary);
  if (!in) {
    return QObject::tr("the serial list %1 cannot be read: %2")
        .arg(shown, QString::fromLocal8Bit(std::strerror(errno)));
  }
  std::optional<std::string> column;
  // An empty column means one serial per line, which the reader gets as no column at all.
  if (!choice.column.isEmpty()) {
    column = choice.column.toStdString();
  }
  SerialListResult read = ReadSerialList(in, column);
  // bad() marks a failure of the stream itself, told apart from a line the reader refuses, which
  // ProblemOf reports below.
  if (in.bad()) {
    return QObject::tr("the serial list %1 cannot be read: %2")
        .arg(shown, QString::fromLocal8Bit(std::strerror(errno)));
  }
  if (const SerialListError* problem = ProblemOf(read)) {
    return SerialListProblemMessage(*problem, shown);
  }
  texts = std::move(std::get<std::vector<std::string>>(read));
  return {};
}

QString SerialListSummary(const std::vector<std::string>& texts) {
  if (texts.empty()) {
    return {};
  }
  if (texts.size() == 1) {
    return QObject::tr("1 serial: %1").arg(FromStd(texts.front()));
  }
  return QObject::tr("%1 serials: %2 to %3")
      .arg(QString::number(texts.size()), FromStd(texts.front()), FromStd(texts.back()));
}

QString SerialListLine(const SerialListChoice& choice, const std::vector<std::string>& texts) {
  if (!choice.chosen()) {
    return {};
  }
  const QString name = QFileInfo(choice.file).fileName();
  if (texts.empty()) {
    // A chosen file with no texts is one whose last read failed.
    return QObject::tr("Serials: from %1 (cannot be read now)").arg(name);
  }
  const QString range =
      texts.size() == 1 ? FromStd(texts.front())
                        : FromStd(texts.front()) + QStringLiteral(" to ") + FromStd(texts.back());
  return QObject::tr("Serials: %1 from %2 (%3)").arg(QString::number(texts.size()), name, range);
}

}  // namespace serial_engraver
