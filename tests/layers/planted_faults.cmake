# Plants one include at a time in a tree of its own and checks that
# check_layers.cmake, reading the real layers file, finds each fault and lets
# each sound include pass:
#   cmake -DCHECK=<check_layers.cmake> -DLAYERS=<layers.txt> -DWORK_DIR=<dir> -P planted_faults.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/planted_check.cmake)

# expected fault (empty: passes) | the file | what it includes
set(cases
  "|game/a.cpp|\"runtime/b.h\""
  "|program/a.cpp|\"platform/b.h\""
  "|platform/posix/a.cpp|<termios.h>"
  "|platform/posix/a.cpp|\"platform/terminal/b.h\""
  "|platform/web/a.cpp|\"platform/posix/b.h\""
  "|a.cpp|\"platform/windows/b.h\""
  "|console/a.cpp|<string>"
  "which runtime may not include|runtime/a.cpp|\"game/b.h\""
  "which console may not include|console/a.cpp|\"editor/b.h\""
  "which files may not include|files/a.cpp|\"random/b.h\""
  "which program may not include|program/a.cpp|\"platform/posix/b.h\""
  "which platform may not include|platform/a.h|\"platform/terminal/b.h\""
  "which platform/windows may not include|platform/windows/a.cpp|\"platform/terminal/b.h\""
  "which platform/windows may not include|platform/windows/a.cpp|\"platform/posix/b.h\""
  "which platform/terminal may not include|platform/terminal/a.cpp|\"platform/posix/b.h\""
  "which platform/terminal may not include|platform/terminal/a.cpp|\"runtime/b.h\""
  "which platform/posix may not include|platform/posix/a.cpp|\"platform/web/b.h\""
  "which platform/posix may not include|platform/posix/a.cpp|\"game/b.h\""
  "system header|game/a.cpp|<unistd.h>"
  "system header|platform/terminal/a.cpp|<termios.h>"
  "system header|platform/a.h|<cstdio>"
  "system header|runtime/a.cpp|<windows.h>"
  "not a path from the top|game/a.cpp|\"b.h\""
  "has no place in the layers|elsewhere/a.cpp|<string>")

set(failures "")
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(LENGTH parts length)
  if(length EQUAL 2)
    list(PREPEND parts "")
  endif()
  list(GET parts 0 expected)
  list(GET parts 1 file)
  list(GET parts 2 include)
  set(tree ${WORK_DIR}/case_${index})
  math(EXPR index "${index} + 1")
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/${file} "#include ${include}\n")
  if(include MATCHES "^\"(.+/.+)\"$")
    file(WRITE ${tree}/${CMAKE_MATCH_1} "")
  endif()
  run_planted_check("${file} including ${include}" "${expected}" -DSOURCE_DIR=${tree} -DLAYERS=${LAYERS})
endforeach()

report_planted_failures("The check of the layers missed a planted fault or refused a sound include")
