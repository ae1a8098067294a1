# cuewright-cli.exe's resources: the version shown in the file's properties
# and the manifest (long paths, UTF-8 as the code page, Windows 10 and 11).
enable_language(RC)
set(CUEWRIGHT_COPYRIGHT "Copyright (C) ${CUEWRIGHT_COPYRIGHT_YEARS} ${CUEWRIGHT_COPYRIGHT_HOLDER}")
set(CUEWRIGHT_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
set(CUEWRIGHT_MANIFEST ${PROJECT_BINARY_DIR}/generated/cuewright-cli.manifest)
configure_file(data/windows/cuewright-cli.manifest.in ${CUEWRIGHT_MANIFEST} @ONLY)
configure_file(data/windows/cuewright-cli.rc.in ${PROJECT_BINARY_DIR}/generated/cuewright-cli.rc @ONLY)
target_sources(cuewright-cli PRIVATE ${PROJECT_BINARY_DIR}/generated/cuewright-cli.rc)
set_source_files_properties(${PROJECT_BINARY_DIR}/generated/cuewright-cli.rc PROPERTIES
                            OBJECT_DEPENDS ${CUEWRIGHT_MANIFEST})

# `make windows-package`: a zip of cuewright-cli.exe with a short README and
# the licence, named so that Windows opens it as text, both with the CR LF
# line ends Windows editors expect.
configure_file(data/windows/README.txt ${PROJECT_BINARY_DIR}/package/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(LICENSE ${PROJECT_BINARY_DIR}/package/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
install(TARGETS cuewright-cli RUNTIME DESTINATION .)
install(FILES ${PROJECT_BINARY_DIR}/package/README.txt ${PROJECT_BINARY_DIR}/package/LICENSE.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_NAME cuewright-cli)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME windows-x86_64)
set(CPACK_STRIP_FILES ON)
include(CPack)
