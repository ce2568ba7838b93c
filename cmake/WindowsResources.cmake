# The resources linked into zarvell.exe (cmake/windows/zarvell.rc.in): the
# manifest, the version from the project's, and the icon, made from its pixel
# text by cmake/windows/make_icon.py. Sets ZARVELL_WINDOWS_RESOURCES to the
# resource script for the program's sources.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(zarvell_windows_dir ${PROJECT_SOURCE_DIR}/cmake/windows)
set(ZARVELL_ICON ${CMAKE_CURRENT_BINARY_DIR}/zarvell.ico)
set(ZARVELL_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/zarvell.manifest)
add_custom_command(OUTPUT ${ZARVELL_ICON}
                   COMMAND Python3::Interpreter ${zarvell_windows_dir}/make_icon.py ${zarvell_windows_dir}/icon.txt
                           ${ZARVELL_ICON}
                   DEPENDS ${zarvell_windows_dir}/make_icon.py ${zarvell_windows_dir}/icon.txt
                   COMMENT "Drawing zarvell.ico")
configure_file(${zarvell_windows_dir}/zarvell.manifest.in ${ZARVELL_MANIFEST} @ONLY)
configure_file(${zarvell_windows_dir}/zarvell.rc.in ${CMAKE_CURRENT_BINARY_DIR}/zarvell.rc @ONLY)
set(ZARVELL_WINDOWS_RESOURCES ${CMAKE_CURRENT_BINARY_DIR}/zarvell.rc)
set_source_files_properties(${ZARVELL_WINDOWS_RESOURCES} PROPERTIES OBJECT_DEPENDS "${ZARVELL_ICON};${ZARVELL_MANIFEST}")
