include(GoogleTest)
find_package(GTest REQUIRED)

# add_suite(<name> LABEL <label> SOURCES ... LIBS ...): one GoogleTest program,
# each of its tests registered with CTest under the given label
# (unit, gl, audio, net, fuzz, slow). The shared main gives every test a fresh
# XDG_DATA_HOME and the non-interactive switches.
function(add_suite NAME)
  cmake_parse_arguments(S "" "LABEL;TIMEOUT;LOCK" "SOURCES;LIBS" ${ARGN})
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
  # ctest starts the costliest tests first: the window tests, one at a time under their lock,
  # are the longest chain and run beside everything else instead of after it. A tree that has
  # run its tests before orders them by the times it measured.
  set(cost 1)
  if(S_LABEL STREQUAL "slow")
    set(cost 100)
  elseif(S_LABEL STREQUAL "net" OR S_LABEL STREQUAL "gl")
    set(cost 30)
  endif()
  if(S_LOCK)
    math(EXPR cost "${cost} + 1000")
  endif()
  set(properties LABELS ${S_LABEL} TIMEOUT ${S_TIMEOUT} COST ${cost})
  if(S_LOCK)
    list(APPEND properties RESOURCE_LOCK ${S_LOCK})
  endif()
  gtest_discover_tests(${NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()

# add_folder_suites(<prefix> LIBS ...): the test programs of one tests/ folder,
# made by file name so that several people can add tests without editing CMake:
#   *_test.cpp -> <prefix>_tests (unit)     *_gltest.cpp    -> <prefix>_gl_tests (gl)
#   *_audiotest.cpp -> <prefix>_audio_tests  *_nettest.cpp  -> <prefix>_net_tests (net)
#   *_slowtest.cpp  -> <prefix>_slow_tests (slow)
# Shared fixtures of the folder go in *_fixture.cpp and are linked into each program.
# With SUBFOLDERS ..., the named subfolders' tests and fixtures join the same programs, and
# their headers are included by their path below the folder ("net/NetTestSupport.h").
# With WINDOW_LOCK <name>, the folder's window tests (gl, net, slow) never run at the same time
# as other tests holding that lock: real key presses and program windows under a loaded machine.
function(add_folder_suites PREFIX)
  cmake_parse_arguments(F "" "WINDOW_LOCK" "LIBS;SUBFOLDERS" ${ARGN})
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
      set(lock)
      if(F_WINDOW_LOCK AND NOT label STREQUAL "unit" AND NOT label STREQUAL "audio")
        set(lock LOCK ${F_WINDOW_LOCK})
      endif()
      add_suite(${PREFIX}_${name} LABEL ${label} SOURCES ${sources} ${fixtures} LIBS ${F_LIBS}
                ${lock})
      if(F_SUBFOLDERS)
        target_include_directories(${PREFIX}_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
      endif()
      target_compile_definitions(${PREFIX}_${name} PRIVATE
        TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        QUELLBAY_STAGE_DIR="${QUELLBAY_STAGE_DIR}" CORVANTA_STAGE_DIR="${CORVANTA_STAGE_DIR}")
    endif()
  endforeach()
endfunction()
