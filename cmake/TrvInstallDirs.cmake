# Where `cmake --install` puts things, below any prefix: the programs in bin/, the module in a
# folder of its own below the multiarch library folder (lib/<multiarch>/trv/, as Debian keeps a
# program's private libraries), the sample material in share/trv/. The programs find the module
# and the material from their own folder, through the relative paths set here.
include(GNUInstallDirs)

if(CMAKE_LIBRARY_ARCHITECTURE)
  set(TRV_INSTALL_MODULEDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/trv)
else()
  set(TRV_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/trv)
endif()
set(TRV_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/trv)

foreach(dir CMAKE_INSTALL_BINDIR TRV_INSTALL_MODULEDIR TRV_INSTALL_DATADIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the prefix (the programs find the module from their own folder)")
  endif()
endforeach()
# Relative to a made-up prefix, so that only the folders below it count.
cmake_path(RELATIVE_PATH TRV_INSTALL_MODULEDIR BASE_DIRECTORY ${CMAKE_INSTALL_BINDIR} OUTPUT_VARIABLE TRV_MODULE_FROM_BIN)
cmake_path(RELATIVE_PATH TRV_INSTALL_DATADIR BASE_DIRECTORY ${CMAKE_INSTALL_BINDIR} OUTPUT_VARIABLE TRV_DATA_FROM_BIN)
