// The addresses behind the Help menu: the read-me page and the website shown in
// the About box. Both are build settings (see ui/CMakeLists.txt).
#pragma once

#include <QString>
#include <QUrl>

namespace serial_engraver {

// The address Help > Read Me opens. With no address set at build time, this is the
// read-me page shipped with the program, so it opens without a network: the
// installed page under the prefix of `applicationDir` (…/bin) when it exists, else
// the page in the source tree.
[[nodiscard]] QUrl ReadMeAddress(const QString& applicationDir);

// The website and donation address shown in the About box.
[[nodiscard]] QString WebsiteAddress();

}  // namespace serial_engraver
