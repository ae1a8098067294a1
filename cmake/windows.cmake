# `make windows-package`: a zip of cuewright-cli.exe with a short README for
# Windows users and the licence, named so that Windows opens it as text.
install(TARGETS cuewright-cli RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/data/windows/README.txt DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_NAME cuewright-cli)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME windows-x86_64)
set(CPACK_STRIP_FILES ON)
include(CPack)
