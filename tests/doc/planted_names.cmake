# Writes small documents that name files and folders, and checks that
# check_named_paths.cmake finds each name that is not in the project and
# lets a document of existing names pass:
#   cmake -DCHECK=<check_named_paths.cmake> -DPROJECT_DIR=<project> -DWORK_DIR=<dir> -P planted_names.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../layers/planted_check.cmake)

# expected name reported (empty: passes) | the document's line
set(cases
  "|The ends (`runtime/program_ends.h`) and `tests/layers/check_layers.cmake`."
  "|    platform/terminal/   the terminal, key_decoder.h, terminal_input"
  "|`posix/tty_transport` and `terminal/terminal_hand_back`, `program_ender.*`."
  "|Prose may say xterm.js or ECMA-48/VT100 outside quotes."
  "runtime/gone.h|The ends (`runtime/gone.h`)."
  "platform/nowhere/|    platform/nowhere/    a platform that went"
  "vanished_file.cpp|A file named alone: `vanished_file.cpp`."
  "terminal/terminal_questions|The questions (`terminal/terminal_questions`).")

set(failures "")
set(index 0)
foreach(case IN LISTS cases)
  split_planted_case("${case}" expected line)
  set(document ${WORK_DIR}/case_${index}.md)
  math(EXPR index "${index} + 1")
  file(WRITE ${document} "# A document\n\n${line}\n")
  set(fault "")
  if(NOT expected STREQUAL "")
    set(fault "names ${expected}, which")
  endif()
  run_planted_check("\"${line}\"" "${fault}" -DDOCUMENT=${document} -DPROJECT_DIR=${PROJECT_DIR})
endforeach()

report_planted_failures("The check of the document's names missed a planted name or refused a sound one")
