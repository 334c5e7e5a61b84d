# Where the program's private modules (libraries it loads on first use) live: installed in
# PREFIX/LIBDIR/zymbala, and in the build tree at the same place under the build folder, so
# that a program finds them the same way from either, relative to its own file.
include(GNUInstallDirs)
# Debian's multiarch folder under any prefix, where the system knows one.
set(ZYM_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR})
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(ZYM_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE})
endif()
set(ZYM_MODULE_SUBDIR ${ZYM_INSTALL_LIBDIR}/zymbala)
set(ZYM_MODULE_BUILD_DIR ${PROJECT_BINARY_DIR}/${ZYM_MODULE_SUBDIR})

# zym_add_module(NAME SOURCES...): a module NAME.so, loaded with dlopen, that exports only
# what it marks as visible and is installed with the programs.
function(zym_add_module name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${ZYM_MODULE_BUILD_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  # Every symbol resolved at link time, not at the first export; the sanitizers' runtimes
  # come from the program, so those builds leave them open.
  if(NOT ZYM_SANITIZE AND NOT ZYM_TSAN AND NOT ZYM_FUZZ)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  install(TARGETS ${name} LIBRARY DESTINATION ${ZYM_MODULE_SUBDIR} COMPONENT zymbala)
endfunction()
