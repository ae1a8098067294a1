# `make package`: a Debian package of what cmake/install.cmake installs,
# under /usr, with the version of the project.
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_NAME cuewright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CUEWRIGHT_MAINTAINER}")

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "translate and re-time SubRip subtitles")
# Lines kept under 80 characters, as dpkg shows them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Cuewright splits a SubRip (.srt) subtitle file into a text file, with the"
  "text of each subtitle on one line, and a timing file, so that the text can"
  "be translated line by line in any editor while the timing stays safe apart;"
  "it then joins the two into a newly numbered subtitle file, and re-times"
  "subtitles through two sync points."
  ""
  "This package holds the window (cuewright), the launcher that opens it on a"
  "file or a folder (cuewright-open) and the same commands for batch work"
  "(cuewright-cli).")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# The libraries come from the programs themselves; the platform plugins are
# loaded at run time, so no library lookup can find that the window needs them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(CUEWRIGHT_GUI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
  # The player the window takes real times from, and the decoder that
  # reads a film's sound for its speech: separate programs.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "mpv, ffmpeg")
endif()

include(CPack)
