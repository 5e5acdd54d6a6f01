include(GoogleTest)
find_package(GTest REQUIRED)

set(SUITE_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/SuiteTests.cmake)

# add_suite(<name> LABEL <label> SOURCES ... LIBS ... [EACH_TEST]): one GoogleTest program,
# registered with CTest under the given label (unit, gl, audio, net, fuzz, slow): one CTest test
# per test suite, or with EACH_TEST one per test (tests that drive whole programs, each a minute
# or more). The shared main gives every test a fresh XDG_DATA_HOME and the non-interactive
# switches.
function(add_suite NAME)
  cmake_parse_arguments(S "EACH_TEST" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT S_LABEL)
    set(S_LABEL unit)
  endif()
  if(NOT S_TIMEOUT)
    # Slow tests run for a minute under the sanitizers on a fast machine; leave room for CI.
    if(S_LABEL STREQUAL "slow")
      set(S_TIMEOUT 900)
    else()
      set(S_TIMEOUT 300)
    endif()
  endif()
  add_executable(${NAME} ${S_SOURCES})
  target_link_libraries(${NAME} PRIVATE ${S_LIBS} test_main project_options)
  # Test files are compiled eight to a batch: most of one file's compile is reading GoogleTest.
  # A file that includes X11's headers compiles alone, since X11's XColor and XPoint are also
  # names of ours.
  set_target_properties(${NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  foreach(source IN LISTS S_SOURCES)
    file(STRINGS ${source} x11 REGEX "^#include <(X11/|SDL_syswm)" LIMIT_COUNT 1)
    if(x11)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a batch, GCC takes a fixture in a file's anonymous namespace for one from a header.
    target_compile_options(${NAME} PRIVATE -Wno-subobject-linkage)
  endif()
  # ctest starts the costliest tests first, so that the whole-program tests (a minute or two
  # each, mostly spent waiting on the programs) overlap the rest instead of trailing it. A tree
  # that has run its tests before orders them by the times it measured.
  if(S_EACH_TEST)
    set(cost 30)
    if(S_LABEL STREQUAL "net")
      set(cost 200)
    elseif(S_LABEL STREQUAL "slow")
      set(cost 100)
    endif()
  elseif(S_LABEL STREQUAL "unit")
    set(cost 1)
  else()
    set(cost 3)
  endif()
  set(properties LABELS ${S_LABEL})
  if(S_EACH_TEST)
    gtest_discover_tests(${NAME}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${S_TIMEOUT} COST ${cost} ${properties})
    return()
  endif()
  # Listed again whenever the program is newer than its list, as gtest_discover_tests does.
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${NAME}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${NAME}_suites_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"if(EXISTS [==[$<TARGET_FILE:${NAME}>]==])
  if(NOT EXISTS [==[${list_file}]==] OR
     NOT [==[${list_file}]==] IS_NEWER_THAN [==[$<TARGET_FILE:${NAME}>]==] OR
     NOT [==[${list_file}]==] IS_NEWER_THAN \${CMAKE_CURRENT_LIST_FILE})
    include([==[${SUITE_TESTS_SCRIPT}]==])
    suite_tests([==[$<TARGET_FILE:${NAME}>]==] [==[${list_file}]==]
      TIMEOUT ${S_TIMEOUT} COST ${cost} PROPERTIES ${properties})
  endif()
  include([==[${list_file}]==])
else()
  add_test(${NAME}_NOT_BUILT ${NAME}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# add_folder_suites(<prefix> LIBS ...): the test programs of one tests/ folder,
# made by file name so that several people can add tests without editing CMake:
#   *_test.cpp -> <prefix>_tests (unit)     *_gltest.cpp    -> <prefix>_gl_tests (gl)
#   *_audiotest.cpp -> <prefix>_audio_tests  *_nettest.cpp  -> <prefix>_net_tests (net)
#   *_slowtest.cpp  -> <prefix>_slow_tests (slow)
# Shared fixtures of the folder go in *_fixture.cpp and are linked into each program.
# With SUBFOLDERS ..., the named subfolders' tests and fixtures join the same programs, and
# their headers are included by their path below the folder ("net/NetTestSupport.h").
# With EACH_WINDOW_TEST, the folder's window tests (gl, net, slow: whole programs, each on its own
# X server) are registered one by one, as slow tests everywhere are.
# ALONE <files...> (paths below the folder) compile on their own, outside the batches: files a
# batch cannot take (a compiler's false warning that only a batch brings out).
function(add_folder_suites PREFIX)
  cmake_parse_arguments(F "EACH_WINDOW_TEST" "" "LIBS;SUBFOLDERS;ALONE" ${ARGN})
  foreach(file IN LISTS F_ALONE)
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${file}
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
  file(GLOB fixtures CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.cpp)
  foreach(sub IN LISTS F_SUBFOLDERS)
    file(GLOB sub_fixtures CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*_fixture.cpp)
    list(APPEND fixtures ${sub_fixtures})
  endforeach()
  foreach(kind IN ITEMS "test;unit;tests" "gltest;gl;gl_tests" "audiotest;audio;audio_tests"
                        "nettest;net;net_tests" "slowtest;slow;slow_tests")
    list(GET kind 0 suffix)
    list(GET kind 1 label)
    list(GET kind 2 name)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_${suffix}.cpp)
    foreach(sub IN LISTS F_SUBFOLDERS)
      file(GLOB sub_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*_${suffix}.cpp)
      list(APPEND sources ${sub_sources})
    endforeach()
    if(sources)
      # Window and slow tests run a minute or more each: one CTest test each spreads them
      # over the cores.
      set(each)
      if(label STREQUAL "slow" OR (F_EACH_WINDOW_TEST AND label MATCHES "^(gl|net)$"))
        set(each EACH_TEST)
      endif()
      add_suite(${PREFIX}_${name} LABEL ${label} SOURCES ${sources} ${fixtures} LIBS ${F_LIBS}
                ${each})
      if(F_SUBFOLDERS)
        target_include_directories(${PREFIX}_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
      endif()
      target_compile_definitions(${PREFIX}_${name} PRIVATE
        TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        QUELLBAY_STAGE_DIR="${QUELLBAY_STAGE_DIR}" CORVANTA_STAGE_DIR="${CORVANTA_STAGE_DIR}")
    endif()
  endforeach()
endfunction()
