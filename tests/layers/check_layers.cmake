# Checks the includes of a source tree against its layers file:
#   cmake -DSOURCE_DIR=<src> -DLAYERS=<layers.txt> -P check_layers.cmake
# Fails, naming each offending include, when a file includes a header from a
# higher layer or from a folder of its own layer, a header that is not in the
# tree, or, outside the system folders, a header that is not a portable part
# of the C++ library; and when a folder of the tree has no place in the layers.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/layers_file.cmake)

# The folder of a path inside the tree: "." for the files at its top.
function(folder_of path out)
  get_filename_component(dir ${path} DIRECTORY)
  if(dir STREQUAL "")
    set(dir ".")
  endif()
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

set(faults "")
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
list(SORT sources)
foreach(source IN LISTS sources)
  folder_of(${source} from)
  if(NOT from IN_LIST placed)
    list(APPEND faults "${source}: its folder ${from} has no place in the layers")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(include IN LISTS includes)
    if(include MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(header ${CMAKE_MATCH_1})
      if(NOT from IN_LIST system AND NOT header IN_LIST portable)
        list(APPEND faults "${source}: <${header}> is a system header, outside the system folders")
      endif()
    elseif(include MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header ${CMAKE_MATCH_1})
      if(NOT EXISTS ${SOURCE_DIR}/${header})
        list(APPEND faults "${source}: \"${header}\" is not a path from the top of the tree")
        continue()
      endif()
      folder_of(${header} to)
      may_include(${from} ${to} allowed)
      if(NOT allowed)
        list(APPEND faults "${source}: \"${header}\" is in ${to}, which ${from} may not include")
      endif()
    else()
      list(APPEND faults "${source}: an include of neither form: ${include}")
    endif()
  endforeach()
endforeach()

if(faults)
  # One line each, as a message of its own is not wrapped.
  foreach(fault IN LISTS faults)
    message(NOTICE "${fault}")
  endforeach()
  list(LENGTH faults count)
  message(FATAL_ERROR "${count} includes against the layers of ${LAYERS}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files keep to the layers")
