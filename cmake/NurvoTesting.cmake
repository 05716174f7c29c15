# nurvo_add_test(<target> LABEL <folder> SOURCES ... [LIBS ...] [MAIN core|gui|widgets] [DISPLAY]
#                [SANITIZER_TIMEOUT <seconds>] [OWN_EXECUTABLE])
#
# One GoogleTest program's worth of test sources; each test case becomes a CTest test labelled
# with its folder. Every test process runs with its own temporary HOME, XDG folders and resource
# folder (see tests/common/TestMain.cpp), offscreen unless DISPLAY asks for the X server that the
# test command starts; DISPLAY tests also carry the label "display" so both kinds can run apart.
# Each case may take 600 s; under a sanitizer, which slows memory-bound work many times over (and
# the AddressSanitizer preset builds without optimisation), a target of bounded but heavy work may
# ask for SANITIZER_TIMEOUT instead.
#
# <target> is an OBJECT library, so target_compile_definitions, target_link_libraries,
# set_target_properties and add_dependencies on it work as on an executable. At the end of the
# folder, the targets that run in the same kind of process are linked into one executable: a
# link of GoogleTest, the test main and the libraries costs about half a second, and some 350 of
# them were most of a cold build's link time. CTest still runs every case in a process of its own, so
# what a group shares is only what a process is before its first case: the main, the start-up
# code and globals of every source, the libraries loaded. The kind of process is the key:
#   - LABEL, MAIN, DISPLAY, the timeout and RUN_SERIAL (all tests of an executable share them);
#   - the sources that make the process: a main of the test's own (*Main.cpp) and the pieces of
#     tests/common/ (QtThreadChecker.cpp sets ThreadSanitizer's options); compiled once a group;
#   - the resource bundles in the target's sources (generated files: they register at start-up,
#     and the first bundle registered with a path wins) and the OBJECT libraries it links (their
#     start-up code, the leak guard of the publishing tests); an OBJECT library that another
#     OBJECT library links lends only its usage requirements, so the group links them itself;
#   - OWN_EXECUTABLE: a target whose process-wide code (a replaced operator new, a function that
#     shadows a Qt one) would change what the others run, or whose case names another target of
#     the folder has too, gets an executable of its own.
# A group's executable is tests_<folder>[_<words of its key>] (tests_<folder>_<target> for a group
# of one). Under each target's name in the build folder is a launcher that runs only that
# target's cases (tests/common/run_sources.py), so build/tests/<folder>/<target>
# --gtest_filter=... still works.
# tools/check_test_groups.py, run after each group's link, fails the build on an inline function
# or class that two sources of a group define differently (the link keeps one copy silently).
include(GoogleTest)
find_package(GTest REQUIRED)
# Debian's, as the tests' other scripts use (dev.sh installs it).
set(NURVO_TEST_PYTHON /usr/bin/python3)

# GoogleTest, the standard headers and Qt's string classes are parsed once for every test
# source instead of once per source (tests/common builds them). OFF shows an include that a test
# source forgot and the precompiled headers made up for.
option(PALVORINE_TEST_PCH "Precompile the headers that the tests share" ON)
option(PALVORINE_TEST_GROUP_CHECK "Check each test group for inline code defined twice" ON)
# A group's test sources that compile alike are compiled a few to a unit (see
# _nurvo_test_unity_hosts): a test unit spends more of its time in the project's headers and in
# the inline code they share than in its own cases, and a unit of sixteen costs little more than
# one. Sources of one unit share its anonymous namespace and each other's using-directives: a
# source whose helpers share a name with another's keeps them in a namespace named after the file
# inside its anonymous one (`namespace { namespace DngCodecsTestFile {`).
option(PALVORINE_TEST_UNITY "Compile a test group's sources several to a unit" ON)
set(PALVORINE_TEST_UNITY_BATCH 16 CACHE STRING "Test sources per unit when PALVORINE_TEST_UNITY is on")

# Test code is compiled without optimisation in optimised builds: what most tests spend their
# time in (the libraries, the kernels) keeps the libraries' -O2, and a test unit compiles about
# a third faster at -O0 than at -O1. The targets whose own code does the heavy work (a reference
# model run over many inputs, an exhaustive comparison) are named in nurvo_test_optimized and
# compiled at -O1, as is the code in nurvo_add_test_support. -fmerge-constants (which -O1 has)
# keeps string constants in the sections that tools/check_test_groups.py compares by contents.
set(NURVO_TEST_OPTIMIZE
  "$<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:$<IF:$<BOOL:$<TARGET_PROPERTY:NURVO_TEST_OPTIMIZED>>,-O1,-O0;-fmerge-constants>>")

# The CTest cost of every test that takes an X server (see DISPLAY below).
set(NURVO_DISPLAY_TEST_COST 100)
# Display tests take an X server as a CTest resource, one test a server at a time. Without a
# resource file on its command line CTest reads this one: the one server of the test's DISPLAY.
# `./dev.sh test` starts several and hands CTest a file that names them.
set(CTEST_RESOURCE_SPEC_FILE "${PROJECT_SOURCE_DIR}/tests/common/one_xserver.json")
set(NURVO_DISPLAY_TEST_LAUNCHER "${PROJECT_SOURCE_DIR}/tests/common/on_xserver.sh")

# The compile settings of test code: the tests' include root, the optimisation and the shared
# precompiled headers of that optimisation (GCC takes a header precompiled with another -O for
# none at all).
function(_nurvo_test_compile_settings target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${target} PRIVATE ${NURVO_TEST_OPTIMIZE})
  if(PALVORINE_TEST_PCH)
    get_target_property(optimized ${target} NURVO_TEST_OPTIMIZED)
    if(optimized)
      target_precompile_headers(${target} REUSE_FROM nurvo_test_pch_optimized)
    else()
      target_precompile_headers(${target} REUSE_FROM nurvo_test_pch)
    endif()
    # ccache preprocesses a source whose .gch is newer than its cache entry (a cold build): the
    # preprocessed text then names the .gch instead of leaving it out.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -fpch-preprocess)
    endif()
  endif()
endfunction()

function(nurvo_add_test target)
  cmake_parse_arguments(ARG "DISPLAY;OWN_EXECUTABLE" "LABEL;MAIN;SANITIZER_TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_MAIN)
    set(ARG_MAIN core)
  endif()
  set(own_sources "")
  set(process_sources "")
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(path "${source}" ABSOLUTE)
    string(FIND "${path}" "${PROJECT_SOURCE_DIR}/tests/common/" in_common)
    if(path MATCHES "Main\\.cpp$" OR in_common EQUAL 0)
      list(APPEND process_sources "${path}")
    else()
      list(APPEND own_sources "${source}")
    endif()
  endforeach()
  add_library(${target} OBJECT ${own_sources})
  target_link_libraries(${target} PRIVATE nurvo_testmain_${ARG_MAIN} ${ARG_LIBS} GTest::gtest GTest::gmock)
  _nurvo_test_compile_settings(${target})

  set(timeout 600)
  if(ARG_SANITIZER_TIMEOUT AND PALVORINE_SANITIZE)
    set(timeout ${ARG_SANITIZER_TIMEOUT})
  endif()
  list(SORT process_sources)
  set_target_properties(${target} PROPERTIES
    NURVO_TEST_LABEL "${ARG_LABEL}"
    NURVO_TEST_MAIN "${ARG_MAIN}"
    NURVO_TEST_DISPLAY "${ARG_DISPLAY}"
    NURVO_TEST_TIMEOUT "${timeout}"
    NURVO_TEST_OWN_EXECUTABLE "${ARG_OWN_EXECUTABLE}"
    NURVO_TEST_PROCESS_SOURCES "${process_sources}"
    NURVO_TEST_LIBS "${ARG_LIBS}")

  set_property(DIRECTORY APPEND PROPERTY NURVO_TEST_TARGETS ${target})
  get_property(scheduled DIRECTORY PROPERTY NURVO_TEST_GROUPS_SCHEDULED)
  if(NOT scheduled)
    set_property(DIRECTORY PROPERTY NURVO_TEST_GROUPS_SCHEDULED TRUE)
    cmake_language(DEFER CALL _nurvo_link_test_groups)
  endif()
endfunction()

# nurvo_add_test_support(<target> SOURCES ... [LIBS ...]): code that several test targets of a
# folder share, compiled once as test code into a static library that they link (a source named
# in two targets of one group would be linked twice).
function(nurvo_add_test_support target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  set_target_properties(${target} PROPERTIES NURVO_TEST_OPTIMIZED TRUE)
  _nurvo_test_compile_settings(${target})
endfunction()

# nurvo_test_optimized(<target>...): the targets' own code does the heavy work of their cases (a
# reference model, an exhaustive comparison), so it is compiled at -O1: without optimisation
# their cases would run several times longer than their compile saves.
function(nurvo_test_optimized)
  foreach(target IN LISTS ARGN)
    set_target_properties(${target} PROPERTIES NURVO_TEST_OPTIMIZED TRUE)
    if(PALVORINE_TEST_PCH)
      set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM nurvo_test_pch_optimized)
      add_dependencies(${target} nurvo_test_pch_optimized)
    endif()
  endforeach()
endfunction()

# nurvo_test_run_serial(<target> [MATCHING <regex>]): the target's tests (those whose names
# match) run alone, with nothing else of the run beside them. Without MATCHING the target's
# executable holds only tests that run alone.
function(nurvo_test_run_serial target)
  cmake_parse_arguments(ARG "" "MATCHING" "" ${ARGN})
  if(ARG_MATCHING)
    set_property(TARGET ${target} PROPERTY NURVO_TEST_SERIAL_MATCHING "${ARG_MATCHING}")
  else()
    set_property(TARGET ${target} PROPERTY NURVO_TEST_SERIAL TRUE)
  endif()
endfunction()

# nurvo_test_cost(<target> <seconds> MATCHING <regex>): the tests whose names match each take
# about that long on two cores. CTest starts the costliest tests first, but a fresh clone has no
# timings of an earlier run, so without this its longest tests would start in the order of their
# numbers, some at the very end of the run, and finish alone. The regex is matched against every
# test of the target's executable, so it names the cases (their suite at least).
function(nurvo_test_cost target seconds)
  cmake_parse_arguments(ARG "" "MATCHING" "" ${ARGN})
  if(NOT ARG_MATCHING)
    message(FATAL_ERROR "nurvo_test_cost(${target}): MATCHING names the costly cases")
  endif()
  set_property(TARGET ${target} APPEND PROPERTY NURVO_TEST_COST_MATCHING "${ARG_MATCHING}")
  set_property(TARGET ${target} APPEND PROPERTY NURVO_TEST_COST_SECONDS "${seconds}")
endfunction()

# The OBJECT libraries a test target links, in `out`.
function(_nurvo_test_object_libraries target out)
  set(found "")
  get_target_property(links ${target} LINK_LIBRARIES)
  foreach(lib IN LISTS links)
    if(TARGET "${lib}")
      get_target_property(type ${lib} TYPE)
      if(type STREQUAL "OBJECT_LIBRARY")
        list(APPEND found ${lib})
      endif()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The key of the kind of process a test target runs in (see the head of this file), in `out`, and
# a few words of it to name its group by, in `out_words`.
function(_nurvo_test_process_key target out out_words)
  get_target_property(label ${target} NURVO_TEST_LABEL)
  get_target_property(main ${target} NURVO_TEST_MAIN)
  get_target_property(display ${target} NURVO_TEST_DISPLAY)
  get_target_property(timeout ${target} NURVO_TEST_TIMEOUT)
  get_target_property(own ${target} NURVO_TEST_OWN_EXECUTABLE)
  get_target_property(serial ${target} NURVO_TEST_SERIAL)
  get_target_property(process_sources ${target} NURVO_TEST_PROCESS_SOURCES)
  set(key "${label}" "${main}" "${display}" "${timeout}" "${serial}")
  set(words "")
  if(NOT main STREQUAL "core")
    list(APPEND words ${main})
  endif()
  if(own)
    list(APPEND key "own:${target}")
  endif()
  foreach(source IN LISTS process_sources)
    list(APPEND key "${source}")
    get_filename_component(stem "${source}" NAME_WE)
    list(APPEND words ${stem})
  endforeach()
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    get_filename_component(path "${source}" ABSOLUTE)
    string(FIND "${path}" "${PROJECT_BINARY_DIR}/" generated)
    if(generated EQUAL 0)
      list(APPEND key "${path}")
      get_filename_component(stem "${path}" NAME_WE)
      list(APPEND words ${stem})
    endif()
  endforeach()
  _nurvo_test_object_libraries(${target} objects)
  foreach(lib IN LISTS objects)
    list(APPEND key "object:${lib}")
    list(APPEND words ${lib})
  endforeach()
  if(display)
    list(APPEND words display)
  endif()
  if(serial)
    list(APPEND words serial)
  endif()
  set(${out} "${key}" PARENT_SCOPE)
  set(${out_words} "${words}" PARENT_SCOPE)
endfunction()

# Deferred to the end of each folder with tests: one executable per kind of process.
function(_nurvo_link_test_groups)
  get_property(targets DIRECTORY PROPERTY NURVO_TEST_TARGETS)
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE "/" "_" folder "tests_${folder}")
  set(ids "")
  foreach(target IN LISTS targets)
    _nurvo_test_process_key(${target} key words)
    string(MD5 id "${key}")
    if(NOT id IN_LIST ids)
      list(APPEND ids ${id})
      set(words_${id} "${words}")
    endif()
    list(APPEND members_${id} ${target})
  endforeach()
  set(names "")
  foreach(id IN LISTS ids)
    list(GET members_${id} 0 first)
    list(LENGTH members_${id} count)
    if(count EQUAL 1)
      set(group ${folder}_${first})
    else()
      list(REMOVE_DUPLICATES words_${id})
      list(JOIN words_${id} "_" suffix)
      string(REPLACE "nurvo_" "" suffix "${suffix}")
      if(suffix)
        set(group ${folder}_${suffix})
      else()
        set(group ${folder})
      endif()
    endif()
    if(group IN_LIST names)
      set(group ${group}_${first})
    endif()
    list(APPEND names ${group})
    _nurvo_add_test_group(${group} ${members_${id}})
  endforeach()
endfunction()

# The settings a test target's sources are compiled with, as one string, in `out`; empty when a
# target's sources are not only plain sources of the tree (generated or Qt resource and form
# files, or sources with settings of their own), which stay in their own units.
function(_nurvo_test_compile_key target out)
  set(key "")
  foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS COMPILE_FEATURES
      INCLUDE_DIRECTORIES LINK_LIBRARIES PRECOMPILE_HEADERS PRECOMPILE_HEADERS_REUSE_FROM
      AUTOMOC AUTOUIC AUTORCC MANUALLY_ADDED_DEPENDENCIES UNITY_BUILD NURVO_TEST_OPTIMIZED)
    get_target_property(value ${target} ${property})
    string(APPEND key "${property}=${value}\n")
  endforeach()
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    get_filename_component(path "${source}" ABSOLUTE)
    string(FIND "${path}" "${PROJECT_SOURCE_DIR}/" in_tree)
    if(NOT in_tree EQUAL 0 OR NOT path MATCHES "\\.(cpp|h)$")
      set(key "")
    else()
      get_source_file_property(options "${source}" COMPILE_OPTIONS)
      get_source_file_property(definitions "${source}" COMPILE_DEFINITIONS)
      get_source_file_property(generated "${source}" GENERATED)
      if(options OR definitions OR generated)
        set(key "")
      endif()
    endif()
    if(key STREQUAL "")
      break()
    endif()
  endforeach()
  set(${out} "${key}" PARENT_SCOPE)
endfunction()

# The group's targets whose sources compile alike are compiled by the first of them, which takes
# the others' sources and compiles them PALVORINE_TEST_UNITY_BATCH to a unit; the others are left
# out of the build (`out` lists the targets whose objects the group links). Every member's objects
# were linked into the group anyway, so what it links and runs is unchanged.
function(_nurvo_test_unity_hosts out)
  set(linked "")
  foreach(target IN LISTS ARGN)
    _nurvo_test_compile_key(${target} key)
    if(key STREQUAL "")
      list(APPEND linked ${target})
      continue()
    endif()
    string(MD5 id "${key}")
    if(NOT DEFINED host_${id})
      set(host_${id} ${target})
      list(APPEND linked ${target})
      set_target_properties(${target} PROPERTIES
        UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${PALVORINE_TEST_UNITY_BATCH})
    else()
      get_target_property(sources ${target} SOURCES)
      set(moved "")
      foreach(source IN LISTS sources)
        get_filename_component(path "${source}" ABSOLUTE)
        list(APPEND moved "${path}")
      endforeach()
      target_sources(${host_${id}} PRIVATE ${moved})
      set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL TRUE)
    endif()
  endforeach()
  set(${out} "${linked}" PARENT_SCOPE)
endfunction()

# _nurvo_add_test_group(<executable> <test target>...): the executable of the targets, which
# share one kind of process, and its CTest tests.
function(_nurvo_add_test_group group first)
  set(members ${first} ${ARGN})
  get_target_property(label ${first} NURVO_TEST_LABEL)
  get_target_property(main ${first} NURVO_TEST_MAIN)
  get_target_property(display ${first} NURVO_TEST_DISPLAY)
  get_target_property(timeout ${first} NURVO_TEST_TIMEOUT)
  get_target_property(process_sources ${first} NURVO_TEST_PROCESS_SOURCES)
  # The OBJECT libraries are part of the key: the first target's are all the group's.
  _nurvo_test_object_libraries(${first} objects)
  set(libs "")
  set(serial_patterns "")
  set(cost_patterns "")
  set(cost_seconds "")
  foreach(target IN LISTS members)
    get_target_property(target_libs ${target} NURVO_TEST_LIBS)
    list(APPEND libs ${target_libs})
    get_target_property(pattern ${target} NURVO_TEST_SERIAL_MATCHING)
    if(pattern)
      list(APPEND serial_patterns "${pattern}")
    endif()
    get_target_property(patterns ${target} NURVO_TEST_COST_MATCHING)
    get_target_property(seconds ${target} NURVO_TEST_COST_SECONDS)
    if(patterns)
      list(APPEND cost_patterns ${patterns})
      list(APPEND cost_seconds ${seconds})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES libs)
  # Each target's own sources, for its launcher, before the unity hosts take them over.
  foreach(target IN LISTS members)
    get_target_property(own_sources_${target} ${target} SOURCES)
  endforeach()
  list(LENGTH members count)
  set(linked ${members})
  if(PALVORINE_TEST_UNITY AND count GREATER 1)
    _nurvo_test_unity_hosts(linked ${members})
  endif()

  # The process sources are compiled as test code is, in an OBJECT library: the precompiled
  # headers are position-independent code, not an executable's.
  if(process_sources)
    add_library(${group}_process OBJECT ${process_sources})
    target_link_libraries(${group}_process PRIVATE nurvo_testmain_${main} ${libs} GTest::gtest GTest::gmock)
    _nurvo_test_compile_settings(${group}_process)
    list(APPEND objects ${group}_process)
  endif()
  add_executable(${group})
  target_link_libraries(${group} PRIVATE ${linked} ${objects} nurvo_testmain_${main}
    nurvo_sanitizer_suppressions ${libs} GTest::gtest GTest::gmock)
  # Under each target's name in the build folder (the name its executable had), a launcher of
  # its cases; a group of one is run as it is.
  foreach(target IN LISTS members)
    set(paths "")
    if(count GREATER 1)
      foreach(source IN LISTS own_sources_${target})
        if(source MATCHES "\\.(cpp|cc|cxx)$")
          get_filename_component(path "${source}" ABSOLUTE)
          string(APPEND paths " '${path}'")
        endif()
      endforeach()
      set(command "'${NURVO_TEST_PYTHON}' '${PROJECT_SOURCE_DIR}/tests/common/run_sources.py' '${PROJECT_BINARY_DIR}' '$<TARGET_FILE:${group}>'${paths} --")
    else()
      set(command "'$<TARGET_FILE:${group}>'")
    endif()
    file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${target}"
      CONTENT "#!/bin/sh\n# The cases of ${target}, in $<TARGET_FILE_NAME:${group}>.\nexec ${command} \"$@\"\n"
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endforeach()
  if(PALVORINE_TEST_GROUP_CHECK)
    set(listing "")
    foreach(target IN LISTS linked objects)
      string(APPEND listing "$<JOIN:$<TARGET_OBJECTS:${target}>,\n>\n")
    endforeach()
    set(objects_file "${CMAKE_CURRENT_BINARY_DIR}/${group}_objects.txt")
    file(GENERATE OUTPUT "${objects_file}" CONTENT "${listing}")
    add_custom_command(TARGET ${group} POST_BUILD
      COMMAND ${NURVO_TEST_PYTHON} ${PROJECT_SOURCE_DIR}/tools/check_test_groups.py --quiet "${objects_file}"
      VERBATIM)
  endif()

  set(labels ${label})
  if(display)
    list(APPEND labels display)
    set(platform "QT_QPA_PLATFORM=xcb;LIBGL_ALWAYS_SOFTWARE=1")
    # An X server's pointer, keyboard focus and stacking are shared, so tests that drive real
    # input or read the screen back take a server each (on_xserver.sh sets DISPLAY to it). Their
    # chains are the longest paths of a run, so they start first: CTest starts the costliest
    # tests first, and without the timings of an earlier run (a fresh clone, as CI's) every cost
    # is equal, which left display tests queued behind the others and running alone at the end.
    set(lock "RESOURCE_GROUPS xserver:1 COST ${NURVO_DISPLAY_TEST_COST}")
    set_target_properties(${group} PROPERTIES CROSSCOMPILING_EMULATOR "${NURVO_DISPLAY_TEST_LAUNCHER}")
  else()
    set(platform "QT_QPA_PLATFORM=offscreen")
    set(lock "")
  endif()
  gtest_discover_tests(${group}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60)
  # gtest_discover_tests flattens list-valued PROPERTIES, so the labels and environment are
  # applied by a file that CTest reads after the discovered tests.
  # Built with string(APPEND): the environment holds semicolons that a list would split at.
  set(props "foreach(t IN LISTS ${group}_TESTS)\n")
  string(APPEND props "  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${labels}\" "
    "ENVIRONMENT \"${platform};QT_QPA_PLATFORMTHEME=\" TIMEOUT ${timeout} ${lock})\n")
  get_target_property(serial ${first} NURVO_TEST_SERIAL)
  if(serial)
    string(APPEND props "  set_tests_properties(\"\${t}\" PROPERTIES RUN_SERIAL TRUE)\n")
  endif()
  foreach(pattern IN LISTS serial_patterns)
    string(APPEND props "  if(t MATCHES \"${pattern}\")\n"
      "    set_tests_properties(\"\${t}\" PROPERTIES RUN_SERIAL TRUE)\n"
      "  endif()\n")
  endforeach()
  # A display test's cost stays that of the display tests: their chains start first.
  if(NOT display)
    foreach(pattern seconds IN ZIP_LISTS cost_patterns cost_seconds)
      string(APPEND props "  if(t MATCHES \"${pattern}\")\n"
        "    set_tests_properties(\"\${t}\" PROPERTIES COST ${seconds})\n"
        "  endif()\n")
    endforeach()
  endif()
  string(APPEND props "endforeach()\n")
  set(props_file "${CMAKE_CURRENT_BINARY_DIR}/${group}_properties.cmake")
  file(WRITE "${props_file}" "${props}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${props_file}")
endfunction()
