# trv_library(<target> [HEADER_ONLY] [SOURCES <file>...] [LINKS <target>...])
#
# Makes the library of the folder whose CMakeLists.txt calls it. SOURCES lists its .cpp files
# (a library without sources must say HEADER_ONLY). LINKS lists exactly the libraries its code
# includes; they are linked PUBLIC, so a dependent sees what its dependencies see.
#
# Layers are enforced by the include path: code is included as "folder/File.h" from the src root,
# but no target gets src/ itself. Each library gets a folder of its own in the build tree that
# holds one symbolic link, named after its source folder, to that folder. A library therefore
# finds its own headers and those of the libraries it links, and an include that reaches into any
# other folder (up or sideways) fails to compile.
function(trv_expose_folder target scope folder)
  get_filename_component(leaf ${folder} NAME)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${folder} ${root}/${leaf} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()

function(trv_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "HEADER_ONLY" "" "SOURCES;LINKS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "trv_library(${target}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(arg_HEADER_ONLY)
    if(arg_SOURCES)
      message(FATAL_ERROR "trv_library(${target}): HEADER_ONLY with SOURCES")
    endif()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  else()
    if(NOT arg_SOURCES)
      message(FATAL_ERROR "trv_library(${target}): no SOURCES (say HEADER_ONLY for a header-only library)")
    endif()
    add_library(${target} STATIC ${arg_SOURCES})
    set(scope PUBLIC)
  endif()
  trv_expose_folder(${target} ${scope} ${CMAKE_CURRENT_SOURCE_DIR})
  if(arg_LINKS)
    target_link_libraries(${target} ${scope} ${arg_LINKS})
  endif()
endfunction()
