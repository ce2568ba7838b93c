# What `cmake --install` places under the prefix, all in the component
# "zarvell": the game, its manual page, the player's part of the README, the
# desktop entry, the icons in the hicolor theme and the AppStream metainfo.
# The version is the project's (project() in CMakeLists.txt), its date the
# newest entry of NEWS; both go into the manual page and the metainfo here.
#
#   cmake --install build --prefix ~/.local
#   cmake --build build --target uninstall   # removes what the last install placed

# The game goes to bin/ so that it is found on the PATH under any prefix; a
# distribution that keeps games apart sets ZARVELL_INSTALL_BINDIR=games.
set(ZARVELL_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Where the game is installed, under the prefix")
# The game has no mail address of its own yet: .invalid is the name reserved
# for one that is not there. Whoever makes and hands out a package names
# themselves here; the manual page's BUGS section and the metainfo name them
# too.
set(ZARVELL_PACKAGE_MAINTAINER "The zarvell developers <dev@zarvell.invalid>"
    CACHE STRING "The Maintainer of the Debian package: a name and <a mail address>")
if(NOT ZARVELL_PACKAGE_MAINTAINER MATCHES "^([^<]*[^< ]) <([^<>@ ]+@[^<> ]+)>$")
  message(FATAL_ERROR "ZARVELL_PACKAGE_MAINTAINER is not \"Name <address>\": ${ZARVELL_PACKAGE_MAINTAINER}")
endif()
set(ZARVELL_CONTACT_NAME "${CMAKE_MATCH_1}")
set(ZARVELL_CONTACT_ADDRESS "${CMAKE_MATCH_2}")

set(zarvell_desktop_dir ${PROJECT_SOURCE_DIR}/cmake/desktop)
set(zarvell_id org.zarvell.zarvell)
set(zarvell_installed ${CMAKE_CURRENT_BINARY_DIR}/installed)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/NEWS ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/doc/zarvell.6
             ${zarvell_desktop_dir}/${zarvell_id}.metainfo.xml.in)

# A release without its entry in NEWS would tell nobody what changed.
file(STRINGS ${PROJECT_SOURCE_DIR}/NEWS zarvell_newest LIMIT_COUNT 1)
string(REPLACE "." "\\." zarvell_version_pattern "${PROJECT_VERSION}")
if(NOT zarvell_newest MATCHES "^zarvell ${zarvell_version_pattern} \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
  message(FATAL_ERROR "NEWS: the newest entry is not \"zarvell ${PROJECT_VERSION} (YYYY-MM-DD)\": ${zarvell_newest}")
endif()
set(ZARVELL_RELEASE_DATE ${CMAKE_MATCH_1})

# Writes the text as it is (no variables replaced), touching the file only
# when it changes, so that nothing is rebuilt or reinstalled for nothing.
function(zarvell_write_text path text)
  file(WRITE "${path}.new" "${text}")
  file(COPY_FILE "${path}.new" "${path}" ONLY_IF_DIFFERENT)
  file(REMOVE "${path}.new")
endfunction()

# The manual page with the version and its date in its footer, and the
# contact of this build in BUGS.
file(READ ${PROJECT_SOURCE_DIR}/doc/zarvell.6 zarvell_page)
string(REGEX REPLACE "^\\.TH [^\n]*" ".TH ZARVELL 6 ${ZARVELL_RELEASE_DATE} \"zarvell ${PROJECT_VERSION}\" \"Games Manual\""
       zarvell_page "${zarvell_page}")
string(REPLACE ".MT dev@zarvell.invalid\nThe zarvell developers\n"
       ".MT ${ZARVELL_CONTACT_ADDRESS}\n${ZARVELL_CONTACT_NAME}\n" zarvell_page "${zarvell_page}")
zarvell_write_text(${zarvell_installed}/zarvell.6 "${zarvell_page}")

# The player's part of the README: its opening and "## Playing" with its
# subsections; the build, the tests and the other platforms are not a
# player's business once the game is installed.
file(READ ${PROJECT_SOURCE_DIR}/README.md zarvell_readme)
string(FIND "${zarvell_readme}" "\n## " zarvell_first_section)
string(FIND "${zarvell_readme}" "\n## Playing\n" zarvell_playing)
if(zarvell_first_section LESS 0 OR zarvell_playing LESS 0)
  message(FATAL_ERROR "README.md: no \"## Playing\" section for the installed README")
endif()
string(SUBSTRING "${zarvell_readme}" 0 ${zarvell_first_section} zarvell_player_readme)
string(REGEX REPLACE "\n+$" "" zarvell_player_readme "${zarvell_player_readme}")
math(EXPR zarvell_playing "${zarvell_playing} + 1")
string(SUBSTRING "${zarvell_readme}" ${zarvell_playing} -1 zarvell_rest)
string(FIND "${zarvell_rest}" "\n## " zarvell_after_playing)
if(zarvell_after_playing GREATER_EQUAL 0)
  string(SUBSTRING "${zarvell_rest}" 0 ${zarvell_after_playing} zarvell_rest)
endif()
string(REGEX REPLACE "\n+$" "" zarvell_rest "${zarvell_rest}")
string(APPEND zarvell_player_readme "\n\n${zarvell_rest}\n")
zarvell_write_text(${zarvell_installed}/README.md "${zarvell_player_readme}")

configure_file(${zarvell_desktop_dir}/${zarvell_id}.metainfo.xml.in ${zarvell_installed}/${zarvell_id}.metainfo.xml
               @ONLY)

set(zarvell_component COMPONENT zarvell)
install(TARGETS zarvell RUNTIME DESTINATION ${ZARVELL_INSTALL_BINDIR} ${zarvell_component})
install(FILES ${zarvell_installed}/zarvell.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 ${zarvell_component})
install(FILES ${zarvell_installed}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} ${zarvell_component})
install(FILES ${zarvell_desktop_dir}/${zarvell_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        ${zarvell_component})
install(FILES ${zarvell_installed}/${zarvell_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        ${zarvell_component})
# The icons as make_icons.py drew them: every size folder of the hicolor
# theme there is.
install(DIRECTORY ${zarvell_desktop_dir}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
        ${zarvell_component})

# Removes each file that the last `cmake --install` of this build placed, as
# its manifest lists them, and the game's own doc folder once it is empty.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake
  COMMENT "Removing what cmake --install placed"
  VERBATIM)
