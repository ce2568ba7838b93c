# The Windows zip: zarvell.exe, a player's read-me for Windows and the
# licence side by side in one folder, nothing else, the texts with CRLF line
# ends for Notepad. The game is linked statically, so no DLL goes with it.
#
#   cmake --workflow --preset windows   # build-windows/zarvell-<version>-win64.zip

install(TARGETS zarvell RUNTIME DESTINATION .)
configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/README.txt ${CMAKE_BINARY_DIR}/zip/README.txt @ONLY
               NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/zip/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/zip/README.txt ${CMAKE_BINARY_DIR}/zip/LICENSE.txt DESTINATION .)

set(CPACK_PACKAGE_NAME zarvell)
set(CPACK_PACKAGE_VENDOR "The zarvell authors")
set(CPACK_SYSTEM_NAME win64)
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
include(CPack)
