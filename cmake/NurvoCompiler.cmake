# Compiler settings shared by every target of the project.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  # The tests' sources start with a precompiled header (NurvoTesting.cmake). ccache hashes the
  # .gch itself but caches such a source only when it may take the defines and time macros inside
  # the .gch as they are: those two are added to the developer's own sloppiness.
  execute_process(COMMAND ${CCACHE_PROGRAM} -k sloppiness
                  OUTPUT_VARIABLE ccache_sloppiness OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  string(REPLACE " " "" ccache_sloppiness "${ccache_sloppiness}")
  string(REPLACE "," ";" ccache_sloppiness "${ccache_sloppiness}")
  list(APPEND ccache_sloppiness pch_defines time_macros)
  list(REMOVE_DUPLICATES ccache_sloppiness)
  list(JOIN ccache_sloppiness "," ccache_sloppiness)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=${ccache_sloppiness} ${CCACHE_PROGRAM})
endif()

# lld links the shared libraries and the test and benchmark programs four to five times faster
# than the default linker (Debian's lld, which dev.sh installs); the default linker serves where
# it is missing.
find_program(NURVO_LLD ld.lld)
if(NURVO_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Pixel paths must give the same bits on the scalar and SSE2 roads, so no contraction of
# a*b+c into fused operations, no fast-math and no tuning for the build machine.
add_compile_options(-Wall -Wextra -Wno-unused-parameter -ffp-contract=off -fno-fast-math)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fno-semantic-interposition)
endif()

# Debug info stays in each object's .dwo file instead of being copied into every test executable
# that links the static libraries: the build tree is several times smaller and links are faster.
# Sanitizer builds keep it inline, where their symbolizer finds it.
if(NOT PALVORINE_SANITIZE)
  add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-gsplit-dwarf>)
endif()

# How much debug info a build without sanitizers carries: full for a developer's debugger, or line
# tables only, which still put files and lines in a backtrace and compile a quarter faster. The
# machine code is the same either way, so CI (dev.sh under CI=true) builds with lines.
set(PALVORINE_DEBUG_INFO full CACHE STRING "Debug info of a build without sanitizers: full or lines")
set_property(CACHE PALVORINE_DEBUG_INFO PROPERTY STRINGS full lines)
if(NOT PALVORINE_DEBUG_INFO MATCHES "^(full|lines)$")
  message(FATAL_ERROR "PALVORINE_DEBUG_INFO is full or lines, not '${PALVORINE_DEBUG_INFO}'")
endif()
if(NOT PALVORINE_SANITIZE AND PALVORINE_DEBUG_INFO STREQUAL "lines")
  add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
endif()

if(PALVORINE_SANITIZE)
  # Line tables are all the sanitizers' reports need; full debug info inline in every test
  # executable made a sanitizer tree of some 45 GB.
  add_compile_options(-fsanitize=${PALVORINE_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all
                      $<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
  add_link_options(-fsanitize=${PALVORINE_SANITIZE})
endif()

# The project's libraries are shared by default: some 350 test executables then link a few
# megabytes each instead of a copy of every library below them, which keeps the tree and the
# links of a cold build small enough for a two-core machine.
if(PALVORINE_SHARED_LIBS)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  set(NURVO_LIBRARY_KIND SHARED)
else()
  set(NURVO_LIBRARY_KIND STATIC)
endif()

# Each library's sources start with a precompiled header of the standard and Qt headers most of
# them include: parsing those once per library instead of once per source is about a third of a
# cold build's compile time in the Qt-heavy folders. A library chooses its set with PCH:
#   std      the standard library only (the pixel store and the colour engine, whose sources
#            seldom include Qt and whose cost is code, not headers);
#   core     std and Qt Core's strings, containers, QObject and QVariant;
#   widgets  core and Qt Gui's and Widgets' painting and widget classes;
#   none     no precompiled header.
# The default follows the Qt library the target links publicly. A source can leave the header
# out with the source property SKIP_PRECOMPILE_HEADERS (one that defines something before its
# includes, or includes a C library that uses Qt's keywords as names). OFF builds every source
# from its own includes alone, which shows an include a source forgot.
option(PALVORINE_PCH "Precompile the headers each library's sources share" ON)
set(NURVO_PCH_std
  <algorithm> <atomic> <cmath> <cstdint> <cstring> <functional> <limits> <map> <memory>
  <mutex> <set> <string> <utility> <vector>)
set(NURVO_PCH_core ${NURVO_PCH_std}
  <QByteArray> <QDateTime> <QList> <QMap> <QMetaType> <QObject> <QPointer> <QSize> <QString>
  <QStringList> <QVariant>)
set(NURVO_PCH_widgets ${NURVO_PCH_core}
  <QColor> <QCursor> <QIcon> <QImage> <QPainter> <QPixmap> <QTimer> <QWidget>)

# The libraries of one set share one precompiled header, made once by an owner of their compile
# settings (position-independent code, the set's Qt library) instead of once per library: each is
# some 100 MB and ten seconds of a two-core build.
set(NURVO_PCH_QT_std "")
set(NURVO_PCH_QT_core Qt5::Core)
set(NURVO_PCH_QT_widgets Qt5::Widgets)

function(_nurvo_pch_owner kind)
  if(TARGET nurvo_pch_${kind})
    return()
  endif()
  set(source ${PROJECT_BINARY_DIR}/pch/PchOwner.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Builds the libraries' shared precompiled headers; its object is never linked.\n")
  add_library(nurvo_pch_${kind} OBJECT ${source})
  target_link_libraries(nurvo_pch_${kind} PRIVATE ${NURVO_PCH_QT_${kind}})
  target_precompile_headers(nurvo_pch_${kind} PRIVATE ${NURVO_PCH_${kind}})
  _nurvo_pch_options(nurvo_pch_${kind})
endfunction()

function(_nurvo_pch_options target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A precompiled header that does not fit a source's options must say so, not fall back
    # silently to parsing. ccache needs the .gch named in the preprocessed text (see tests).
    target_compile_options(${target} PRIVATE -Winvalid-pch -fpch-preprocess)
  elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND CCACHE_PROGRAM)
    # clang stamps the header's time into the .pch; ccache can only reuse it without the stamp.
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

function(_nurvo_library_pch name kind own)
  if(NOT PALVORINE_PCH OR kind STREQUAL "none")
    return()
  endif()
  if(NOT DEFINED NURVO_PCH_${kind})
    message(FATAL_ERROR "nurvo_library(${name}): PCH is std, core, widgets or none, not '${kind}'")
  endif()
  if(own)
    target_precompile_headers(${name} PRIVATE ${NURVO_PCH_${kind}})
  else()
    _nurvo_pch_owner(${kind})
    target_precompile_headers(${name} REUSE_FROM nurvo_pch_${kind})
  endif()
  _nurvo_pch_options(${name})
endfunction()

# nurvo_library(<name> SOURCES ... [LIBS ...] [PUBLIC_LIBS ...] [PCH std|core|widgets|none]
#               [OWN_PCH]): one library per folder. OWN_PCH makes the set's header for this
# library alone, for one whose compile settings differ from the set's (a -pthread that a
# library's flags bring defines _REENTRANT, and GCC then refuses a header made without it).
function(nurvo_library name)
  cmake_parse_arguments(ARG "OWN_PCH" "PCH" "SOURCES;LIBS;PUBLIC_LIBS" ${ARGN})
  add_library(${name} ${NURVO_LIBRARY_KIND} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_LIBS})
  # Executables link what the library's headers lead them to call below it, as they did when the
  # libraries were static; only the link is passed on, not the compile settings.
  if(PALVORINE_SHARED_LIBS)
    foreach(lib IN LISTS ARG_LIBS)
      target_link_libraries(${name} INTERFACE "$<LINK_ONLY:${lib}>")
    endforeach()
  endif()
  if(NOT ARG_PCH)
    if("Qt5::Widgets" IN_LIST ARG_PUBLIC_LIBS)
      set(ARG_PCH widgets)
    elseif("Qt5::Core" IN_LIST ARG_PUBLIC_LIBS OR "Qt5::Gui" IN_LIST ARG_PUBLIC_LIBS)
      set(ARG_PCH core)
    else()
      set(ARG_PCH std)
    endif()
  endif()
  _nurvo_library_pch(${name} ${ARG_PCH} "${ARG_OWN_PCH}")
endfunction()
