# A Debian package: `cmake --build build --target package` writes pollen-calendar_1.00_<arch>.deb.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "pollen-calendar")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Pollen Calendar developers")
set(CPACK_PACKAGE_CONTACT "Pollen Calendar developers <pollen-calendar@${POLLEN_PUBLISHER_HOST}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pollen calendar for people with hay fever")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Pick one of ten plants, and a strip of 24 half-month cells shows when
its pollen is in the air and how strongly. Bulgarian user interface.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window asks for Times New Roman; Liberation Serif is its metric twin, with Cyrillic.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-qpa-plugins")
# Qt's own texts (menus, scroll bars) in Bulgarian; the program starts without them too.
# Qt's Wayland platform: without it the window goes through Xwayland on a Wayland desktop, with
# a warning at every start and blurred at fractional scales, and cannot open at all where the
# desktop runs no Xwayland. An X11 desktop needs none of it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${POLLEN_PUBLISHER_ADDRESS}/")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
# One package of the program's files and the Debian ones (resources/CMakeLists.txt), not the
# plain manual pages and licence that a plain install puts down in their place.
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
  "${CMAKE_BINARY_DIR};${PROJECT_NAME};deb;/")
# Stripped as Debian's own packages are, the .comment and .note sections too; CPack's own
# stripping keeps those.
set(CPACK_STRIP_FILES OFF)
# The strip of the toolchain that builds the program (a cross toolchain's own), not the first
# on the path. Without one the program still configures and builds; only a package cannot be
# made, and says why.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_BINARY_DIR}/strip-for-package.cmake")
if(CMAKE_STRIP)
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/strip-for-package.cmake" "
file(GLOB_RECURSE _programs \"\${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*\"
  \"\${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/${POLLEN_PRINT_MODULE_FOLDER}/*\")
foreach(_program IN LISTS _programs)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                          --strip-unneeded \"\${_program}\" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
")
else()
  message(WARNING "No strip beside the compiler: the program builds, but no package can be made")
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/strip-for-package.cmake"
    "message(FATAL_ERROR \"No strip beside the compiler, so the package's programs cannot be stripped\")\n")
endif()
include(CPack)
