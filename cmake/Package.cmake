# `cpack -G DEB` (./zym package): three Debian packages of the installed tree, one per install
# component: zymbala (the programs), libzymbala1 (the player library) and libzymbala-dev (its
# header, static library, link name, pkg-config file and manual page). Depends are worked out
# from the shared libraries. The desktop, MIME and icon caches are refreshed by the file
# triggers of desktop-file-utils, shared-mime-info and hicolor, and the library's by the
# ldconfig trigger, so no package needs maintainer scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zymbala)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zymbala developers")
set(CPACK_PACKAGE_CONTACT "Zymbala developers <dev@zymbala.org>")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL zymbala)
if(TARGET zym_player_shared)
  list(APPEND CPACK_COMPONENTS_ALL lib dev)
endif()
set(CPACK_DEBIAN_ZYMBALA_PACKAGE_NAME zymbala)
set(CPACK_DEBIAN_LIB_PACKAGE_NAME libzymbala1)
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libzymbala-dev)
# CPack puts the summary first and indents these lines; an empty line parts two paragraphs.
set(CPACK_DEBIAN_ZYMBALA_DESCRIPTION "editor of short looping tunes
Zymbala writes tunes of up to sixteen tracks on a piano-roll score: eight
tracks of waveform instruments and eight of drums, with pan and volume
events, played as a loop while you edit.

The package holds the editor (zymbala) and a command-line tool
(zymbala-cli) that prints, renders and converts song files.")
set(CPACK_DEBIAN_LIB_DESCRIPTION "library that plays Zymbala songs
libzymbala plays the songs of the Zymbala editor (.zym files) inside games
and other programs: the loop exact for ever, or a number of times, with
tracks that can be muted while it plays. Its output equals the sound that
the editor and zymbala-cli render make.")
set(CPACK_DEBIAN_DEV_DESCRIPTION "library that plays Zymbala songs - development files
libzymbala plays the songs of the Zymbala editor (.zym files) inside games
and other programs.

This package holds the C header, the static library, the pkg-config file
and the manual page zymbala(3).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_ZYMBALA_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_LIB_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# The library's cache is refreshed by the ldconfig trigger.
set(CPACK_DEBIAN_LIB_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/libzymbala1/triggers)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libzymbala1 (= ${PROJECT_VERSION})")
# What turns the installed files into a menu entry, a known song type and icons; the package
# works without them (a file manager then sees a plain file).
# The editor loads SDL2 when it first opens the sound device, so the library scan cannot see
# it; it joins the libraries found.
set(CPACK_DEBIAN_ZYMBALA_PACKAGE_DEPENDS "libsdl2-2.0-0")
set(CPACK_DEBIAN_ZYMBALA_PACKAGE_RECOMMENDS
  "desktop-file-utils, shared-mime-info, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)
include(CPack)
