# Checks that every file and folder a document names still exists:
#   cmake -DDOCUMENT=<file.md> -DPROJECT_DIR=<project> -P check_named_paths.cmake
# A name is what stands in backquotes, or in an indented block, and has a
# slash in it or ends like a file of the project (.h, .cpp, .cmake, .js, .txt,
# .md, .sh). The document may name a path from the project's top, from src/
# or from src/platform/, leave out a source's .h or .cpp, or name a file by
# its name alone, which some folder of the project must hold.
cmake_minimum_required(VERSION 3.25)

set(ends "h|cpp|cmake|js|mjs|txt|md|sh")
set(tops "" "src/" "src/platform/")
file(GLOB_RECURSE every RELATIVE ${PROJECT_DIR}
     ${PROJECT_DIR}/src/* ${PROJECT_DIR}/tests/* ${PROJECT_DIR}/web/* ${PROJECT_DIR}/cmake/*
     ${PROJECT_DIR}/scripts/* ${PROJECT_DIR}/doc/*)
set(basenames "")
foreach(path IN LISTS every)
  get_filename_component(base ${path} NAME)
  list(APPEND basenames ${base})
endforeach()

# The spans that may name a path: backquoted text, and indented lines.
file(STRINGS ${DOCUMENT} lines)
set(spans "")
foreach(line IN LISTS lines)
  if(line MATCHES "^    ")
    list(APPEND spans "${line}")
  endif()
  string(REGEX MATCHALL "`[^`]+`" quoted "${line}")
  list(APPEND spans ${quoted})
endforeach()

function(exists name out)
  foreach(top IN LISTS tops)
    foreach(suffix "" ".h" ".cpp")
      if(EXISTS ${PROJECT_DIR}/${top}${name}${suffix})
        set(${out} TRUE PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  if(NOT name MATCHES "/" AND name IN_LIST basenames)
    set(${out} TRUE PARENT_SCOPE)
    return()
  endif()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

set(missing "")
set(named 0)
foreach(span IN LISTS spans)
  string(REGEX MATCHALL "[A-Za-z0-9_./*-]+" words "${span}")
  foreach(word IN LISTS words)
    string(REGEX REPLACE "[.]$" "" word "${word}")
    # A file's kinds (program_ender.*) name its source.
    string(REGEX REPLACE "[.][*]$" "" word "${word}")
    string(REGEX REPLACE "/$" "" name "${word}")
    if(name STREQUAL "" OR name STREQUAL ".")
      continue()
    endif()
    if(NOT word MATCHES "/" AND NOT word MATCHES "[.](${ends})$")
      continue()
    endif()
    math(EXPR named "${named} + 1")
    exists(${name} found)
    if(NOT found)
      list(APPEND missing "${word}")
    endif()
  endforeach()
endforeach()

if(missing)
  list(REMOVE_DUPLICATES missing)
  foreach(name IN LISTS missing)
    message(NOTICE "${DOCUMENT} names ${name}, which is not in the project")
  endforeach()
  message(FATAL_ERROR "The document names what no longer exists")
endif()
message(STATUS "${named} names of ${DOCUMENT} exist")
