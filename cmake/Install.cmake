# The installed tree (GNUInstallDirs, any prefix): both programs, the desktop entry, the song
# type, the icons, the metainfo, the manual pages and the demo song. The installed programs
# need nothing from the build tree: pictures and sounds are compiled in.
include(GNUInstallDirs)
# Three packages: the programs (zymbala), the player library (lib) and its development files
# (dev); an install() without a component belongs to the programs.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME zymbala)
set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/zymbala)

set(ZYM_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(ZYM_GENERATED_DIR ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS zymbala-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET zymbala)
  install(TARGETS zymbala RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Texts that carry the version or the desktop id are filled in here, from project().
configure_file(${ZYM_PACKAGING_DIR}/zymbala.desktop.in
  ${ZYM_GENERATED_DIR}/${ZYM_APP_ID}.desktop @ONLY)
configure_file(${ZYM_PACKAGING_DIR}/zymbala.metainfo.xml.in
  ${ZYM_GENERATED_DIR}/${ZYM_APP_ID}.metainfo.xml @ONLY)
# The changelog dates its entry the Debian way (RFC 2822), from ZYM_RELEASE_DATE.
execute_process(COMMAND date -u -R -d "${ZYM_RELEASE_DATE} 00:00:00"
  OUTPUT_VARIABLE ZYM_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
configure_file(${ZYM_PACKAGING_DIR}/changelog.in ${ZYM_GENERATED_DIR}/changelog @ONLY)

# Manual pages and the changelog are installed compressed, as Debian wants them; gzip -n
# keeps the files the same from build to build.
set(ZYM_GZIPPED)
foreach(page zymbala.1 zymbala-cli.1 zymbala.3)
  configure_file(${ZYM_PACKAGING_DIR}/${page}.in ${ZYM_GENERATED_DIR}/${page} @ONLY)
  list(APPEND ZYM_GZIPPED ${page})
endforeach()
list(APPEND ZYM_GZIPPED changelog)
set(ZYM_GZIPPED_FILES)
foreach(name IN LISTS ZYM_GZIPPED)
  add_custom_command(OUTPUT ${ZYM_GENERATED_DIR}/gz/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZYM_GENERATED_DIR}/gz
    COMMAND ${CMAKE_COMMAND} -E copy ${ZYM_GENERATED_DIR}/${name} ${ZYM_GENERATED_DIR}/gz/${name}
    COMMAND gzip -9nf ${ZYM_GENERATED_DIR}/gz/${name}
    DEPENDS ${ZYM_GENERATED_DIR}/${name})
  list(APPEND ZYM_GZIPPED_FILES ${ZYM_GENERATED_DIR}/gz/${name}.gz)
endforeach()
add_custom_target(zym_packaging_files ALL DEPENDS ${ZYM_GZIPPED_FILES})

install(FILES ${ZYM_GENERATED_DIR}/gz/zymbala-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The desktop's side of the editor: only where the editor is built.
if(TARGET zymbala)
  install(FILES ${ZYM_GENERATED_DIR}/${ZYM_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${ZYM_GENERATED_DIR}/${ZYM_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${ZYM_PACKAGING_DIR}/zymbala-song.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${ZYM_APP_ID}.xml)
  install(DIRECTORY ${PROJECT_BINARY_DIR}/assets/pictures/icons/
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${ZYM_GENERATED_DIR}/gz/zymbala.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/examples/demo.zym
  DESTINATION ${CMAKE_INSTALL_DATADIR}/zymbala)
install(FILES ${ZYM_PACKAGING_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${ZYM_GENERATED_DIR}/gz/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The player library: the shared object in lib; its link name, the static library, the
# header, zymbala.pc and zymbala(3) in dev. Each package has its own copyright and changelog.
if(TARGET zym_player_shared)
  # (ZYM_INSTALL_LIBDIR: Debian's multiarch folder, see cmake/Modules.cmake.)
  install(TARGETS zym_player_shared LIBRARY DESTINATION ${ZYM_INSTALL_LIBDIR}
    COMPONENT lib NAMELINK_COMPONENT dev)
  install(TARGETS zym_player_static ARCHIVE DESTINATION ${ZYM_INSTALL_LIBDIR} COMPONENT dev
    PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zymbala COMPONENT dev)
  # Paths relative to the .pc file, so that the tree may be installed under any prefix.
  file(RELATIVE_PATH ZYM_PC_PREFIX "/${ZYM_INSTALL_LIBDIR}/pkgconfig" "/")
  string(REGEX REPLACE "/$" "" ZYM_PC_PREFIX "\${pcfiledir}/${ZYM_PC_PREFIX}")
  configure_file(${PROJECT_SOURCE_DIR}/src/player/zymbala.pc.in ${ZYM_GENERATED_DIR}/zymbala.pc
    @ONLY)
  install(FILES ${ZYM_GENERATED_DIR}/zymbala.pc DESTINATION ${ZYM_INSTALL_LIBDIR}/pkgconfig
    COMPONENT dev)
  install(FILES ${ZYM_GENERATED_DIR}/gz/zymbala.3.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man3
    COMPONENT dev)
  install(FILES ${ZYM_PACKAGING_DIR}/libzymbala1/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME libzymbala1 COMPONENT lib)
  foreach(component lib dev)
    set(package libzymbala1)
    if(component STREQUAL dev)
      set(package libzymbala-dev)
    endif()
    install(FILES ${ZYM_PACKAGING_DIR}/copyright ${ZYM_GENERATED_DIR}/gz/changelog.gz
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
  endforeach()
endif()

# The checks of the installed tree (tests/install/check.sh) when the tools are there; the
# package's own checks (cpack, lintian) run in CI.
if(BUILD_TESTING AND TARGET zymbala)
  add_test(NAME install.tree
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/check.sh ${PROJECT_BINARY_DIR}
      ${PROJECT_VERSION} ${ZYM_APP_ID})
  set_tests_properties(install.tree PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240)
endif()
