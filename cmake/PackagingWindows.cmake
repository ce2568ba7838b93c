# The Windows zip: zarvell.exe, the README and the licence side by side in
# one folder, nothing else. The game is linked statically, so no DLL goes
# with it.
#
#   cmake --workflow --preset windows   # build-windows/zarvell-<version>-win64.zip

install(TARGETS zarvell RUNTIME DESTINATION .)
install(FILES README.md DESTINATION .)
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  install(FILES LICENSE DESTINATION .)
endif()

set(CPACK_PACKAGE_NAME zarvell)
set(CPACK_PACKAGE_VENDOR "The zarvell authors")
set(CPACK_SYSTEM_NAME win64)
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
include(CPack)
