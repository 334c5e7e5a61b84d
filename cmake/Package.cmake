# `cpack -G DEB` (./zym package): one Debian package of the installed tree, its Depends
# worked out from the programs' shared libraries. The desktop, MIME and icon caches are
# refreshed by the file triggers of desktop-file-utils, shared-mime-info and hicolor, so the
# package needs no maintainer scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zymbala)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zymbala developers")
set(CPACK_PACKAGE_CONTACT "Zymbala developers <dev@zymbala.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor of short looping tunes")
# CPack puts the summary first and indents these lines; an empty line parts two paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Zymbala writes tunes of up to sixteen tracks on a piano-roll score: eight
tracks of waveform instruments and eight of drums, with pan and volume
events, played as a loop while you edit.

The package holds the editor (zymbala) and a command-line tool
(zymbala-cli) that prints, renders and converts song files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What turns the installed files into a menu entry, a known song type and icons; the package
# works without them (a file manager then sees a plain file).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "desktop-file-utils, shared-mime-info, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)
include(CPack)
