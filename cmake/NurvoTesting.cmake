# nurvo_add_test(<target> LABEL <folder> SOURCES ... [LIBS ...] [MAIN core|gui|widgets] [DISPLAY]
#                [TSAN_TIMEOUT <seconds>])
#
# One GoogleTest executable; each test case becomes a CTest test labelled with its folder.
# Every test process runs with its own temporary HOME, XDG folders and resource folder (see
# tests/common/TestMain.cpp), offscreen unless DISPLAY asks for the X server that the test
# command starts; DISPLAY tests also carry the label "display" so both kinds can run apart.
# Each case may take 600 s; under ThreadSanitizer, which slows memory-bound work many times over,
# a target of bounded but heavy work may ask for TSAN_TIMEOUT instead.
include(GoogleTest)
find_package(GTest REQUIRED)

# GoogleTest, the standard headers and Qt's string classes are parsed once for every test
# source instead of once per source (tests/common builds them). OFF shows an include that a test
# source forgot and the precompiled headers made up for.
option(PALVORINE_TEST_PCH "Precompile the headers that the tests share" ON)

# Test code is compiled at -O1 in optimised builds: it compiles about a third faster than at -O2,
# and what a test spends its time in (the libraries, the kernels) keeps the libraries' -O2.
set(NURVO_TEST_OPTIMIZE $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O1>)

# The CTest cost of every test that takes the X server (see DISPLAY below).
set(NURVO_DISPLAY_TEST_COST 100)

function(nurvo_add_test target)
  cmake_parse_arguments(ARG "DISPLAY" "LABEL;MAIN;TSAN_TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_MAIN)
    set(ARG_MAIN core)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE nurvo_testmain_${ARG_MAIN} nurvo_sanitizer_suppressions ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${target} PRIVATE ${NURVO_TEST_OPTIMIZE})
  if(PALVORINE_TEST_PCH)
    target_precompile_headers(${target} REUSE_FROM nurvo_test_pch)
    # ccache preprocesses a source whose .gch is newer than its cache entry (a cold build): the
    # preprocessed text then names the .gch instead of leaving it out.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -fpch-preprocess)
    endif()
  endif()
  set(labels ${ARG_LABEL})
  if(ARG_DISPLAY)
    list(APPEND labels display)
    set(platform "QT_QPA_PLATFORM=xcb;LIBGL_ALWAYS_SOFTWARE=1")
    # One X server serves the whole run: its pointer, keyboard focus and stacking are shared, so
    # tests that drive real input or read the screen back take it one at a time. Their chain is
    # the longest path of a run, so it starts first: CTest starts the costliest tests first, and
    # without the timings of an earlier run (a fresh clone, as CI's) every cost is equal, which
    # left display tests queued behind the others and running alone at the end.
    set(lock "RESOURCE_LOCK xserver COST ${NURVO_DISPLAY_TEST_COST}")
  else()
    set(platform "QT_QPA_PLATFORM=offscreen")
    set(lock "")
  endif()
  set(timeout 600)
  if(ARG_TSAN_TIMEOUT AND PALVORINE_SANITIZE MATCHES "thread")
    set(timeout ${ARG_TSAN_TIMEOUT})
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60)
  # gtest_discover_tests flattens list-valued PROPERTIES, so the labels and environment are
  # applied by a file that CTest reads after the discovered tests.
  set(props_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake")
  file(WRITE "${props_file}"
    "foreach(t IN LISTS ${target}_TESTS)\n"
    "  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${labels}\" "
    "ENVIRONMENT \"${platform};QT_QPA_PLATFORMTHEME=\" TIMEOUT ${timeout} ${lock})\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${props_file}")
endfunction()
