# Checks the libraries the build links against the layers file:
#   cmake -DGRAPH=<links.dot> -DLAYERS=<layers.txt> -P check_links.cmake
# where the graph is CMake's own (cmake --graphviz) of a configured tree; or,
# to configure a tree of its own first and check its graph:
#   cmake -DSOURCE_DIR=<project> -DWORK_DIR=<dir> -DLAYERS=<layers.txt>
#         [-DGENERATOR=<generator>] [-DTOOLCHAIN=<toolchain file>] -P check_links.cmake
# (with the toolchain of another system, its platform's libraries are checked).
# Each library of the layers file ("library:" lines) holds the code of some
# folders. It fails when a library links one whose folders do not all stand
# below its own on the order lines (a platform linking the core, the core
# linking a platform's code), when it links one of the project's that has no
# place in the layers, and when it does not reach the library of the
# interfaces ("platform") at all.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/layers_file.cmake)

if(NOT DEFINED GRAPH)
  file(REMOVE_RECURSE ${WORK_DIR})
  # One graph, of the targets alone: no file for each target, no system
  # libraries.
  file(WRITE ${WORK_DIR}/CMakeGraphVizOptions.cmake
       "set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\nset(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n")
  set(options -DZARVELL_TESTS=OFF)
  if(DEFINED GENERATOR)
    list(APPEND options -G ${GENERATOR})
  endif()
  if(DEFINED TOOLCHAIN)
    list(APPEND options --toolchain ${TOOLCHAIN})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} ${options}
                          --graphviz=${WORK_DIR}/links.dot
                  RESULT_VARIABLE configured OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT configured EQUAL 0)
    message(FATAL_ERROR "configuring ${SOURCE_DIR} for its graph failed:\n${output}")
  endif()
  set(GRAPH ${WORK_DIR}/links.dot)
endif()

# The edges, as the graph's comments name them: "// from -> to".
file(STRINGS ${GRAPH} edges REGEX "// [^ ]+ -> [^ ]+$")
set(targets "")
foreach(edge IN LISTS edges)
  string(REGEX MATCH "// ([^ ]+) -> ([^ ]+)$" edge "${edge}")
  list(APPEND "links_${CMAKE_MATCH_1}" ${CMAKE_MATCH_2})
  list(APPEND targets ${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
endforeach()
list(REMOVE_DUPLICATES targets)

set(interfaces "")
foreach(library IN LISTS libraries)
  if(library_${library} STREQUAL "platform")
    set(interfaces ${library})
  endif()
endforeach()
if(interfaces STREQUAL "")
  message(FATAL_ERROR "no library of ${LAYERS} holds the folder platform")
endif()

# Whether `from` reaches `to` through its links.
function(reaches from to out)
  set(seen "")
  set(next ${from})
  while(next)
    list(POP_FRONT next here)
    if(here STREQUAL to)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT here IN_LIST seen)
      list(APPEND seen ${here})
      list(APPEND next ${links_${here}})
    endif()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

set(faults "")
set(checked 0)
foreach(library IN LISTS libraries)
  if(NOT library IN_LIST targets)
    continue()  # a library of another system's build
  endif()
  math(EXPR checked "${checked} + 1")
  foreach(linked IN LISTS links_${library})
    if(NOT linked IN_LIST libraries)
      if(linked MATCHES "^zarvell_")
        list(APPEND faults "${library} links ${linked}, which has no place in the layers")
      endif()
      continue()
    endif()
    # One fault a link, at the first pair of folders that breaks the order.
    set(fault "")
    foreach(from IN LISTS library_${library})
      foreach(to IN LISTS library_${linked})
        may_include(${from} ${to} allowed)
        if(NOT allowed AND fault STREQUAL "")
          set(fault "${library} links ${linked}: it holds ${to}, which ${from} may not use")
        endif()
      endforeach()
    endforeach()
    if(NOT fault STREQUAL "")
      list(APPEND faults "${fault}")
    endif()
  endforeach()
  if(NOT library STREQUAL interfaces)
    reaches(${library} ${interfaces} linked)
    if(NOT linked)
      list(APPEND faults "${library} does not link ${interfaces}, the interfaces every layer builds on")
    endif()
  endif()
endforeach()

if(checked EQUAL 0)
  list(APPEND faults "no library of ${LAYERS} is in the graph ${GRAPH}")
endif()
if(faults)
  list(REMOVE_DUPLICATES faults)
  foreach(fault IN LISTS faults)
    message(NOTICE "${fault}")
  endforeach()
  list(LENGTH faults count)
  message(FATAL_ERROR "${count} links against the layers of ${LAYERS}")
endif()
message(STATUS "${checked} libraries link to the layers")
