# Run by ctest before the tests: lists the tests of one GoogleTest program and registers one
# CTest test per test suite ("<program>:<Suite>", run as --gtest_filter=<Suite>.*). Starting a
# program once per suite instead of once per test saves most of the start-up cost, which under
# the sanitizers is larger than most tests themselves.
#
# suite_tests(<program> <list file> TIMEOUT <s> COST <c> PROPERTIES ...): writes the list file;
# TIMEOUT and COST are each test's, and a suite gets them once per test it has.
function(suite_tests PROGRAM LIST_FILE)
  cmake_parse_arguments(S "" "TIMEOUT;COST" "PROPERTIES" ${ARGN})
  get_filename_component(name "${PROGRAM}" NAME)
  execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${name} could not list its tests (${result}):\n${listing}${errors}")
  endif()
  # A parameter's printed value can hold anything; only names matter here.
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "  #.*" "" line "${line}")
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.$")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(count_${suite} 0)
    elseif(line MATCHES "^  [A-Za-z0-9_/]+$" AND DEFINED suite)
      math(EXPR count_${suite} "${count_${suite}} + 1")
    endif()
  endforeach()
  set(script "")
  foreach(suite IN LISTS suites)
    if(count_${suite} EQUAL 0)
      continue()
    endif()
    math(EXPR timeout "${S_TIMEOUT} * ${count_${suite}}")
    math(EXPR cost "${S_COST} * ${count_${suite}}")
    string(APPEND script
      "add_test([==[${name}:${suite}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${name}:${suite}]==] PROPERTIES TIMEOUT ${timeout} COST ${cost}")
    foreach(item IN LISTS S_PROPERTIES)
      string(APPEND script " [==[${item}]==]")
    endforeach()
    string(APPEND script ")\n")
  endforeach()
  file(WRITE "${LIST_FILE}" "${script}")
endfunction()
