# Shared by the planted-fault scripts of the tests (tests/layers, tests/doc):
# run_planted_check(<what> <expected fault> <arguments of the check>...) runs
# ${CHECK} with the arguments (-D...) and adds to `failures` where it missed the
# expected fault (or, with none expected, where it refused a sound case);
# report_planted_failures(<summary>) fails with them; split_planted_case(<case>
# <expected> <rest>) parts a case "expected fault|what is planted".
function(run_planted_check what expected)
  execute_process(COMMAND ${CMAKE_COMMAND} ${ARGN} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(failure "")
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      set(failure "${what} should pass:\n${output}")
    endif()
  elseif(result EQUAL 0)
    set(failure "${what} passed; expected: ${expected}")
  else()
    string(FIND "${output}" "${expected}" at)
    if(at EQUAL -1)
      set(failure "${what}: expected \"${expected}\", got:\n${output}")
    endif()
  endif()
  if(NOT failure STREQUAL "")
    list(APPEND failures "${failure}")
    set(failures "${failures}" PARENT_SCOPE)
  endif()
endfunction()

function(report_planted_failures summary)
  if(failures)
    foreach(failure IN LISTS failures)
      message(NOTICE "${failure}")
    endforeach()
    message(FATAL_ERROR "${summary}")
  endif()
endfunction()

function(split_planted_case case expected_out rest_out)
  string(FIND "${case}" "|" bar)
  string(SUBSTRING "${case}" 0 ${bar} expected)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${case}" ${bar} -1 rest)
  set(${expected_out} "${expected}" PARENT_SCOPE)
  set(${rest_out} "${rest}" PARENT_SCOPE)
endfunction()
