# Run by cpack once the files are staged, before the Debian package is made.
# Gives the staged tree Debian's layout, which `cmake --install` under a
# user's prefix does not want: the game in games/, the manual page and the
# README compressed, the changelog and copyright file every Debian package
# carries, and, in a build with _FORTIFY_SOURCE, lintian's note on the game's
# one tag that does not apply.
if(CPACK_GENERATOR STREQUAL "DEB")
  # The one component is staged in the folder of its group.
  set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/ALL_COMPONENTS_IN_ONE${CPACK_PACKAGING_INSTALL_PREFIX}")
  set(doc "${usr}/${CPACK_ZARVELL_DOCDIR}")
  set(debian "${CPACK_ZARVELL_SOURCE_DIR}/cmake/debian")
  set(file_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

  # A changelog whose newest entry is another version would describe some
  # other package.
  set(version "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
  file(STRINGS "${debian}/changelog" newest LIMIT_COUNT 1)
  if(NOT newest MATCHES "^${CPACK_PACKAGE_NAME} \\(${version}\\) ")
    message(FATAL_ERROR "${debian}/changelog: the newest entry is not version ${version}: ${newest}")
  endif()

  # Compressed as Debian wants it: the best compression, and neither the
  # name nor the time in the header, so the same input makes the same bytes.
  function(zarvell_gzip path)
    execute_process(COMMAND gzip -9nf "${path}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "gzip -9n ${path} failed: ${status}")
    endif()
    file(CHMOD "${path}.gz" PERMISSIONS ${file_mode})
  endfunction()

  if(NOT CPACK_ZARVELL_BINDIR STREQUAL "games")
    file(MAKE_DIRECTORY "${usr}/games")
    file(CHMOD "${usr}/games" DIRECTORY_PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
    file(RENAME "${usr}/${CPACK_ZARVELL_BINDIR}/zarvell" "${usr}/games/zarvell")
    file(GLOB left "${usr}/${CPACK_ZARVELL_BINDIR}/*")
    if(NOT left)
      file(REMOVE_RECURSE "${usr}/${CPACK_ZARVELL_BINDIR}")
    endif()
  endif()

  # What the compilers note of themselves is no use to a player, and Debian's
  # own packaging strips it too.
  execute_process(COMMAND "${CPACK_ZARVELL_OBJCOPY}" --remove-section=.comment "${usr}/games/zarvell"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CPACK_ZARVELL_OBJCOPY} --remove-section=.comment failed: ${status}")
  endif()

  zarvell_gzip("${usr}/${CPACK_ZARVELL_MANPAGE}")
  zarvell_gzip("${doc}/README.md")

  # The override says the game is built with _FORTIFY_SOURCE: a package of a
  # build without Debian's flags does not say so, and lintian shows the tag.
  if(CPACK_ZARVELL_FORTIFIED)
    set(overrides "${usr}/${CPACK_ZARVELL_DATADIR}/lintian/overrides")
    file(MAKE_DIRECTORY "${overrides}")
    file(CHMOD "${usr}/${CPACK_ZARVELL_DATADIR}/lintian" "${overrides}"
         DIRECTORY_PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
    file(COPY_FILE "${debian}/lintian-overrides" "${overrides}/zarvell")
    file(CHMOD "${overrides}/zarvell" PERMISSIONS ${file_mode})
  endif()

  file(COPY_FILE "${debian}/changelog" "${doc}/changelog.Debian")
  zarvell_gzip("${doc}/changelog.Debian")

  # The licence's text goes in as the copyright format wants it: each line
  # indented by one blank, an empty line written as a lone dot.
  file(READ "${CPACK_ZARVELL_SOURCE_DIR}/LICENSE" license_text)
  string(REGEX REPLACE "\n+$" "" license_text "${license_text}")
  string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
  string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
  string(REPLACE "\n" "\n " license_text " ${license_text}")
  configure_file("${debian}/copyright.in" "${doc}/copyright" @ONLY)
  file(CHMOD "${doc}/copyright" PERMISSIONS ${file_mode})
endif()
