# Shared build rules: compiler flags and the per-folder libraries.

function(korvane_compile_options)
  add_compile_options(-Wall -Wextra -Wno-unused-parameter)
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
  endif()
endfunction()
