/*
 * Builds the fixed-size About window by hand: centred labels at fixed pixel rectangles and a
 * read-only box holding the website address. The window is centred on the primary screen and
 * deletes itself when closed.
 */
#include "ui/AboutBox.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include "Version.h"
#include "ui/ClassicFonts.h"
#include "ui/HelpLinks.h"
#include "ui/QtText.h"

namespace serial_engraver {
namespace {

// Each label gets a fixed rectangle and an object name, and its text is centred across that
// rectangle and aligned to its top.
QLabel* AddLabel(QWidget* parent, const char* name, const QRect& place, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(place);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  return label;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("About"));
  setWindowTitle(tr("About the Author"));
  // Closing the window deletes it, so no pointer to it may be kept once it is closed.
  setAttribute(Qt::WA_DeleteOnClose);
  // A fixed size keeps the labels' absolute rectangles inside the window.
  setFixedSize(400, 254);
  // ClassicFont sets 12 pt as 16 px whatever the screen's dpi, so the captions keep fitting their
  // fixed rectangles.
  setFont(ClassicFont(QStringLiteral("Comic Sans MS"), 12));
  QPalette black = palette();
  black.setColor(QPalette::WindowText, Qt::black);
  setPalette(black);

  const QString revision = FromStd(kVersion);
  AddLabel(this, "Author", QRect(64, 16, 249, 25), tr("Serial Engraver contributors"));
  AddLabel(this, "Label2", QRect(64, 40, 249, 25),
           tr("Revision:") + QStringLiteral("  ") + revision);
  QLabel* welcome =
      AddLabel(this, "Label1", QRect(24, 88, 337, 49),
               tr("Welcome to this program!  If you find it useful please consider a donation."));
  welcome->setWordWrap(true);
  AddLabel(this, "Email", QRect(8, 152, 105, 25), tr("Website:"));
  AddLabel(this, "Thanks", QRect(8, 192, 369, 25),
           tr("Thanks in advance for any support offered!"));

  auto* address = new QLineEdit(WebsiteAddress(), this);
  address->setObjectName(QStringLiteral("Text1"));
  address->setGeometry(120, 152, 265, 25);
  address->setAlignment(Qt::AlignCenter);
  address->setReadOnly(true);     // selectable, so it can be copied, but not editable
  address->setCursorPosition(0);  // an address longer than the box shows its beginning

  // primaryScreen can be null when no screen is attached; the window then stays wherever Qt places
  // it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Moves the window so that its centre meets the centre of the screen's available area.
    move(screen->availableGeometry().center() - rect().center());
  }
}

}  // namespace serial_engraver
