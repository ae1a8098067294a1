# What `cmake --install` puts under the prefix: the programs and their manual
# pages; with the window, also what cmake/desktop.cmake installs.
include(GNUInstallDirs)

find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)

set(CUEWRIGHT_MAN_DIR ${PROJECT_BINARY_DIR}/man)
set(CUEWRIGHT_MAN_PAGES)

# Installed compressed, as Debian keeps manual pages; -n leaves the date out of
# the archive, so the same page gives the same file.
function(cuewright_compressed_man_page page)
  add_custom_command(OUTPUT ${CUEWRIGHT_MAN_DIR}/${page}.gz
    COMMAND ${GZIP} -9nkf ${CUEWRIGHT_MAN_DIR}/${page}
    DEPENDS ${CUEWRIGHT_MAN_DIR}/${page}
    VERBATIM)
  set(CUEWRIGHT_MAN_PAGES ${CUEWRIGHT_MAN_PAGES} ${CUEWRIGHT_MAN_DIR}/${page}.gz PARENT_SCOPE)
endfunction()

# cuewright-cli(1) is made from the program's own --help and --version, so the
# two never disagree; in a UTF-8 locale, which keeps the é of titres-durée.srt.
add_custom_command(OUTPUT ${CUEWRIGHT_MAN_DIR}/cuewright-cli.1
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CUEWRIGHT_MAN_DIR}
  COMMAND ${HELP2MAN} --no-info --section=1 --locale=C.UTF-8 "--manual=User Commands"
          "--source=Cuewright ${PROJECT_VERSION}"
          --include=${PROJECT_SOURCE_DIR}/data/man/cuewright-cli.h2m
          --output=${CUEWRIGHT_MAN_DIR}/cuewright-cli.1 $<TARGET_FILE:cuewright-cli>
  DEPENDS cuewright-cli ${PROJECT_SOURCE_DIR}/data/man/cuewright-cli.h2m
  COMMENT "Making the manual page of cuewright-cli from its --help" VERBATIM)
cuewright_compressed_man_page(cuewright-cli.1)

install(TARGETS cuewright-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(CUEWRIGHT_GUI)
  foreach(page cuewright.1 cuewright-open.1)
    configure_file(data/man/${page}.in ${CUEWRIGHT_MAN_DIR}/${page} @ONLY)
    cuewright_compressed_man_page(${page})
  endforeach()
  install(TARGETS cuewright cuewright-open RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

add_custom_target(cuewright_man_pages ALL DEPENDS ${CUEWRIGHT_MAN_PAGES})
install(FILES ${CUEWRIGHT_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The licence and the history where Debian looks for them: the copyright file in
# its machine-readable format and the changelog compressed, as for a package
# whose upstream is its own packager.
set(CUEWRIGHT_DOC_DIR ${PROJECT_BINARY_DIR}/doc)
configure_file(data/debian/copyright.in ${CUEWRIGHT_DOC_DIR}/copyright @ONLY)
add_custom_command(OUTPUT ${CUEWRIGHT_DOC_DIR}/changelog.gz
  COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/data/debian/changelog > ${CUEWRIGHT_DOC_DIR}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/data/debian/changelog
  VERBATIM)
add_custom_target(cuewright_changelog ALL DEPENDS ${CUEWRIGHT_DOC_DIR}/changelog.gz)
install(FILES ${CUEWRIGHT_DOC_DIR}/copyright ${CUEWRIGHT_DOC_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
