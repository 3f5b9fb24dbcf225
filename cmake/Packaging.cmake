# The Debian package, built by CPack from an installation under /usr: both
# programs, the desktop entry and icon, the read-me page and the manual page.
# `scripts/package` builds it; so does `cmake --build <build> --target package`.
# dpkg-shlibdeps (from dpkg-dev) turns the libraries the programs link into the
# Depends line, so the package pulls in the Qt 6 runtime it was built against.
# Beside the programs' own files the package holds what Debian asks of every
# package: a copyright file in its machine-readable format (the licence in
# LICENSE) and a Debian changelog, docs/debian/changelog, whose first entry must
# name the package's version (the test in tests/package checks it).

# The Debian revision of this upstream version: the package is 0.1.0-1.
set(SERIAL_ENGRAVER_DEBIAN_REVISION "1")
set(SERIAL_ENGRAVER_PACKAGE_VERSION "${PROJECT_VERSION}-${SERIAL_ENGRAVER_DEBIAN_REVISION}")
set(SERIAL_ENGRAVER_MAINTAINER "Serial Engraver developers <serial-engraver@example.org>")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "serial-engraver")  # the project name holds a space and capitals
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Serial Engraver developers")
set(CPACK_PACKAGE_CONTACT "${SERIAL_ENGRAVER_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The long description, wrapped for `apt show`; CPack indents it as Debian expects.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Serial Engraver writes one G-code program (inch units) for a CNC engraving\n"
  "machine that engraves consecutive numbers on a series of plates, each\n"
  "centred on X0 Y0, with a program stop after every plate so that the next\n"
  "blank can be loaded. Ten sub-programs of straight moves and quarter-circle\n"
  "arcs draw the digits, in any of eight orientations.\n"
  "\n"
  "The package holds the operator window (serial-engraver, with a desktop\n"
  "menu entry), the command line for scripted runs (serial-engraver-cli), a\n"
  "read-me page that opens without a network, and a manual page.")

set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
# Directories the installation creates get these modes whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")  # serial-engraver_<version>-<revision>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_RELEASE "${SERIAL_ENGRAVER_DEBIAN_REVISION}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SERIAL_ENGRAVER_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The PostgreSQL client library is loaded when a server is named, and libzint
# when a job asks for a Data Matrix; neither is linked, so the shared-library
# scan does not see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libpq5, libzint2.11")
# The window's captions are fitted to their fixed boxes with this condensed sans font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-extra")

# /usr/share/doc/serial-engraver/copyright: LICENSE as the Expat licence (Debian's
# name for the MIT licence), each line indented by one space, blank lines as " .".
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" license_text)
string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" license_text "${license_text}")
string(STRIP "${license_text}" license_text)
string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license_text "${license_text}")
set(SERIAL_ENGRAVER_LICENSE_TEXT " ${license_text}")
configure_file(docs/debian/copyright.in "${PROJECT_BINARY_DIR}/debian/copyright" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/debian/copyright" DESTINATION share/doc/serial-engraver)

# /usr/share/doc/serial-engraver/changelog.Debian.gz, compressed as Debian's are.
add_custom_command(
  OUTPUT "${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz"
  COMMAND "${SERIAL_ENGRAVER_GZIP}" -9 --no-name --stdout "${PROJECT_SOURCE_DIR}/docs/debian/changelog"
          > "${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz"
  DEPENDS "${PROJECT_SOURCE_DIR}/docs/debian/changelog"
  COMMENT "Compressing the Debian changelog"
  VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS "${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz")
install(FILES "${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz" DESTINATION share/doc/serial-engraver)

# lintian's one remark that does not apply to a package outside Debian's archive.
install(FILES docs/debian/lintian-overrides DESTINATION share/lintian/overrides RENAME serial-engraver)

# `package_source` archives the source tree, never the build folders or Git's data.
# (Brackets, not backslashes: CPack writes these into its own configuration file,
# where a backslash escape would be read a second time.)
set(CPACK_SOURCE_IGNORE_FILES "/[.]git/" "/build/" "/build-[^/]*/")

# CPack's DEB generator needs `file` to find the programs it strips and reads the
# libraries of; without it no package can be built.
find_program(SERIAL_ENGRAVER_FILE file)
if(NOT SERIAL_ENGRAVER_FILE)
  message(WARNING "file was not found (package file): no Debian package can be built now. "
                  "Run scripts/setup.")
endif()
# Without dpkg-shlibdeps CPack still builds the package, with no Depends line.
find_program(SERIAL_ENGRAVER_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT SERIAL_ENGRAVER_DPKG_SHLIBDEPS)
  message(WARNING "dpkg-shlibdeps was not found (package dpkg-dev): a Debian package built now "
                  "would not depend on the Qt runtime libraries. Run scripts/setup.")
endif()

include(CPack)
