# Writes one small link graph at a time, in the form cmake --graphviz gives,
# and checks that check_links.cmake, reading the real layers file, finds each
# planted fault and lets each sound graph pass:
#   cmake -DCHECK=<check_links.cmake> -DLAYERS=<layers.txt> -DWORK_DIR=<dir> -P planted_links.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/planted_check.cmake)

# The links as the build makes them; each case below adds to them.
set(sound
  "zarvell_program>zarvell_core" "zarvell_program>zarvell_code_offset" "zarvell_core>zarvell_platform"
  "zarvell_code_offset>zarvell_platform" "zarvell_terminal>zarvell_platform" "zarvell_posix_files>zarvell_platform"
  "zarvell_posix>zarvell_terminal" "zarvell_posix>zarvell_posix_files" "zarvell_web>zarvell_terminal"
  "zarvell_web>zarvell_posix_files" "zarvell_windows_rules>zarvell_platform" "zarvell_windows>zarvell_windows_rules"
  "zarvell>zarvell_program" "zarvell>zarvell_posix" "zarvell_core>dl")

# expected fault (empty: passes) | links added, or "-link" for one taken away
set(cases
  "|"
  "|zarvell_fakes>zarvell_core"
  "zarvell_posix links zarvell_core: it holds program, which platform/posix may not use|zarvell_posix>zarvell_core"
  "zarvell_terminal links zarvell_program: it holds ., which platform/terminal may not use|zarvell_terminal>zarvell_program"
  "zarvell_core links zarvell_code_offset: it holds platform/posix|zarvell_core>zarvell_code_offset"
  "zarvell_core links zarvell_posix: it holds platform/posix|zarvell_core>zarvell_posix"
  "zarvell_terminal links zarvell_posix_files: it holds platform/posix|zarvell_terminal>zarvell_posix_files"
  "zarvell_windows links zarvell_terminal: it holds platform/terminal|zarvell_windows>zarvell_terminal"
  "zarvell_platform links zarvell_terminal: it holds platform/terminal|zarvell_platform>zarvell_terminal"
  "zarvell_terminal links zarvell_fakes, which has no place in the layers|zarvell_terminal>zarvell_fakes"
  "zarvell_terminal does not link zarvell_platform|-zarvell_terminal>zarvell_platform"
  "zarvell_windows does not link zarvell_platform|-zarvell_windows_rules>zarvell_platform")

set(failures "")
set(index 0)
foreach(case IN LISTS cases)
  split_planted_case("${case}" expected change)
  set(links ${sound})
  if(change MATCHES "^-(.*)$")
    list(REMOVE_ITEM links ${CMAKE_MATCH_1})
  elseif(NOT change STREQUAL "")
    list(APPEND links ${change})
  endif()
  set(graph "digraph \"zarvell\" {\n")
  set(node 0)
  foreach(link IN LISTS links)
    string(REPLACE ">" ";" ends ${link})
    list(GET ends 0 from)
    list(GET ends 1 to)
    string(APPEND graph "    \"node${node}\" -> \"node${index}\"  // ${from} -> ${to}\n")
    math(EXPR node "${node} + 1")
  endforeach()
  string(APPEND graph "}\n")
  set(file ${WORK_DIR}/case_${index}.dot)
  math(EXPR index "${index} + 1")
  file(WRITE ${file} "${graph}")
  run_planted_check("links ${change}" "${expected}" -DGRAPH=${file} -DLAYERS=${LAYERS})
endforeach()

report_planted_failures("The check of the links missed a planted fault or refused a sound graph")
