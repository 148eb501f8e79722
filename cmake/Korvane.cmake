# Shared build rules: compiler flags and the per-folder libraries.

function(korvane_compile_options)
  add_compile_options(-Wall -Wextra -Wno-unused-parameter)
  if(KORVANE_WERROR)
    add_compile_options(-Werror)
  endif()
  if(KORVANE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
  endif()
  if(KORVANE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      message(FATAL_ERROR "KORVANE_FUZZ needs clang")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endfunction()

# moc runs only when a file it already knows changes, so a header added to a folder
# later would never be moc'ed in an existing build tree: when the list of files
# changes, the moc step's stamp is removed so it runs again.
function(korvane_rerun_moc_on_new_files target files)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.files)
  set(old "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old)
  endif()
  if(NOT old STREQUAL "${files}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    file(WRITE ${list_file} "${files}")
  endif()
endfunction()

# korvane_add_folder(<name> DEPS <model deps...> GUI_DEPS <gui deps...> EXCLUDE <file names...>)
#
# Every folder under src/ builds a model library korvane_<name> from its sources
# (Qt Core, Gui and Network, pugixml; never Qt Widgets) and, when it has forms,
# a GUI library korvane_<name>_gui. Form sources are named fr*.cpp or *gui.cpp.
function(korvane_add_folder name)
  cmake_parse_arguments(ARG "" "" "DEPS;GUI_DEPS;EXCLUDE" ${ARGN})
  file(GLOB all_sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(model_sources)
  set(gui_sources)
  foreach(src IN LISTS all_sources)
    get_filename_component(base ${src} NAME)
    if(base IN_LIST ARG_EXCLUDE)
      continue()
    endif()
    if(base MATCHES "^fr" OR base MATCHES "gui\\.(cpp|h)$")
      list(APPEND gui_sources ${src})
    else()
      list(APPEND model_sources ${src})
    endif()
  endforeach()

  set(model_cpp ${model_sources})
  list(FILTER model_cpp INCLUDE REGEX "\\.(cpp|qrc)$")
  if(model_cpp)
    add_library(korvane_${name} STATIC ${model_sources})
    korvane_rerun_moc_on_new_files(korvane_${name} "${model_sources}")
    korvane_precompile_headers(korvane_${name} MODEL)
    set(scope PUBLIC)
  else()
    # A folder whose model code has not arrived yet still offers its target.
    add_library(korvane_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(korvane_${name} ${scope} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(korvane_${name} ${scope} Qt6::Core Qt6::Gui Qt6::Network pugixml::pugixml ${ARG_DEPS})

  list(FILTER gui_sources INCLUDE REGEX "\\.(cpp|qrc)$")
  if(gui_sources)
    file(GLOB gui_headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fr*.h ${CMAKE_CURRENT_SOURCE_DIR}/*gui.h)
    add_library(korvane_${name}_gui STATIC ${gui_sources} ${gui_headers})
    korvane_rerun_moc_on_new_files(korvane_${name}_gui "${gui_sources};${gui_headers}")
    target_link_libraries(korvane_${name}_gui PUBLIC korvane_${name} Qt6::Widgets ${ARG_GUI_DEPS})
    korvane_precompile_headers(korvane_${name}_gui GUI)
  endif()
endfunction()

# ccache, when installed, in front of the compiler (also when the command line names
# it as the launcher): precompiled headers are cached only with these sloppiness
# settings, and clang must leave the time stamp out of the header it precompiles.
# The cache lives where CCACHE_DIR says, or in ccache's default folder.
macro(korvane_use_ccache)
  find_program(KORVANE_CCACHE ccache)
  set(korvane_named_launcher "${CMAKE_CXX_COMPILER_LAUNCHER}")
  if(KORVANE_CCACHE AND (korvane_named_launcher STREQUAL "" OR korvane_named_launcher MATCHES "ccache$"))
    set(korvane_launcher ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${KORVANE_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${korvane_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${korvane_launcher})
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
    endif()
  endif()
endmacro()

# The headers that most sources of a kind of target include, precompiled once per kind:
# MODEL (Qt Core, Gui and Network, pugixml, the standard library), GUI (and Qt
# Widgets), TEST (GoogleTest and the model headers), GUITEST (and QTest and Widgets).
# The first target of a kind compiles the header; later ones of that kind reuse it,
# so all targets of a kind must be built with the same flags and definitions.
set(KORVANE_PCH_MODEL
    <algorithm> <array> <cstdint> <cstring> <functional> <map> <memory> <optional> <string> <vector>
    <QByteArray> <QDateTime> <QDir> <QFile> <QHash> <QList> <QObject> <QString> <QStringList> <QTimer> <QVariant>
    <pugixml.hpp>)
set(KORVANE_PCH_WIDGETS
    <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGridLayout> <QHBoxLayout> <QLabel> <QLineEdit>
    <QListWidget> <QMenu> <QPainter> <QPushButton> <QSpinBox> <QTreeWidget> <QVBoxLayout> <QWidget>)
set(KORVANE_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h> <sstream>)

function(korvane_precompile_headers target kind)
  get_property(first GLOBAL PROPERTY KORVANE_PCH_FIRST_${kind})
  if(first)
    target_precompile_headers(${target} REUSE_FROM ${first})
    return()
  endif()
  if(kind STREQUAL "MODEL")
    set(headers ${KORVANE_PCH_MODEL})
  elseif(kind STREQUAL "GUI")
    set(headers ${KORVANE_PCH_MODEL} ${KORVANE_PCH_WIDGETS})
  elseif(kind STREQUAL "TEST")
    set(headers ${KORVANE_PCH_GTEST} ${KORVANE_PCH_MODEL} <QTemporaryDir>)
  elseif(kind STREQUAL "GUITEST")
    set(headers ${KORVANE_PCH_GTEST} ${KORVANE_PCH_MODEL} ${KORVANE_PCH_WIDGETS} <QTest> <QTemporaryDir>)
  else()
    message(FATAL_ERROR "unknown kind of precompiled header: ${kind}")
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
  set_property(GLOBAL PROPERTY KORVANE_PCH_FIRST_${kind} ${target})
endfunction()
