# Layers the build enforces. Every include names its file from the source root
# ("hexeditor/core/bytes/vid_document.h"), but the source root itself is on no
# include path: each library exposes only its own folder, through a link under
# the build tree, and passes it on to the libraries that link it. A file that
# includes a layer its library does not link fails to compile.
#
#   korvane_layer(TARGET FOLDER [STATIC|INTERFACE] [SOURCES ...] [LINKS ...])
#
# Without SOURCES a static library takes every .cpp of FOLDER (not below it).
function(korvane_layer target folder)
  cmake_parse_arguments(L "STATIC;INTERFACE" "" "SOURCES;LINKS" ${ARGN})
  set(view ${CMAKE_BINARY_DIR}/layers/${target})
  get_filename_component(parent ${view}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${view}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  endif()
  if(L_INTERFACE)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${view})
    target_link_libraries(${target} INTERFACE ${L_LINKS})
    return()
  endif()
  if(NOT L_SOURCES)
    file(GLOB L_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  endif()
  add_library(${target} STATIC ${L_SOURCES})
  target_include_directories(${target} PUBLIC ${view})
  target_link_libraries(${target} PUBLIC ${L_LINKS})
endfunction()
