# The Debian package, built by CPack from an installation under /usr: both
# programs, the desktop entry and icon, the read-me page and the manual page.
# `scripts/package` builds it; so does `cmake --build <build> --target package`.
# dpkg-shlibdeps (from dpkg-dev) turns the libraries the programs link into the
# Depends line, so the package pulls in the Qt 6 runtime it was built against.

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "serial-engraver")  # the project name holds a space and capitals
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Serial Engraver contributors")
set(CPACK_PACKAGE_CONTACT "Serial Engraver contributors")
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

set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")  # serial-engraver_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Serial Engraver contributors")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's captions are fitted to their fixed boxes with this condensed sans font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-extra")

# `package_source` archives the source tree, never the build folders or Git's data.
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/build/" "/build-[^/]*/")

# Without dpkg-shlibdeps CPack still builds the package, with no Depends line.
find_program(SERIAL_ENGRAVER_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT SERIAL_ENGRAVER_DPKG_SHLIBDEPS)
  message(WARNING "dpkg-shlibdeps was not found (package dpkg-dev): a Debian package built now "
                  "would not depend on the Qt runtime libraries. Run scripts/setup.")
endif()

include(CPack)
