include_guard(GLOBAL)

# Sets <out> to the source folders whose texts catalogue <name> holds: the library's catalogue
# (nurvolib) every folder below the editor, the editor's (palvorine) app/. The editor also reads
# the library's catalogue, so its texts may sit in either.
function(nurvo_catalogue_folders name out)
  if(name STREQUAL "nurvolib")
    set(${out} base services style gui datastorage cmm document fileformat gpu dataview print publish PARENT_SCOPE)
  elseif(name STREQUAL "palvorine")
    set(${out} app PARENT_SCOPE)
  else()
    message(FATAL_ERROR "No catalogue named ${name}")
  endif()
endfunction()

# Compiles every catalogue resources/Translations/<name>_<code>.ts that exists for an offered
# language (a language whose file is still missing is simply not built) into the current binary
# folder. Sets <out_ts> to the catalogues, <out_qm> to the compiled files and <out_qrc> to
# their lines for a resource file, each aliased "<name>_<code>.qm".
function(nurvo_add_catalogues name out_ts out_qm out_qrc)
  # The interface languages the program offers, as the application object names its catalogues
  # ("<name>_<code>.qm"; Japanese is "jp").
  set(languages en de fr es ru it pt jp)
  file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/Translations/${name}_*.ts)
  set(catalogues "")
  foreach(ts IN LISTS found)
    get_filename_component(stem ${ts} NAME_WE)
    string(REGEX REPLACE "^${name}_" "" code "${stem}")
    if(code IN_LIST languages)
      list(APPEND catalogues ${ts})
    endif()
  endforeach()
  qt5_add_translation(qm_files ${catalogues})
  set(lines "")
  foreach(qm IN LISTS qm_files)
    get_filename_component(file ${qm} NAME)
    string(APPEND lines "    <file alias=\"${file}\">${qm}</file>\n")
  endforeach()
  set(${out_ts} ${catalogues} PARENT_SCOPE)
  set(${out_qm} ${qm_files} PARENT_SCOPE)
  set(${out_qrc} "${lines}" PARENT_SCOPE)
endfunction()

# Writes <qrc_in> (a resource list naming compiled catalogues, configured with @ONLY in the
# caller's variables) to <name>.qrc in the current binary folder and compiles it with rcc, once
# the files it names exist (DEPENDS: the compiled catalogues it lists). Sets <out_cpp> to the
# generated source, whose resources register themselves when it is linked. qt5_add_resources
# cannot be used: it reads the list at configure time, before the catalogues are compiled.
function(nurvo_add_catalogue_bundle name qrc_in out_cpp)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${name}.qrc)
  set(cpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_${name}.cpp)
  configure_file(${qrc_in} ${qrc} @ONLY)
  add_custom_command(
    OUTPUT ${cpp}
    COMMAND Qt5::rcc -name ${name} -o ${cpp} ${qrc}
    DEPENDS ${ARG_DEPENDS} ${qrc}
    VERBATIM)
  set(${out_cpp} ${cpp} PARENT_SCOPE)
endfunction()
