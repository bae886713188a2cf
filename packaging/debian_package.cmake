# The Debian package: cpack -G DEB in the build folder makes
# varpoke_<version>-1_<arch>.deb. scripts/package.sh builds it from scratch.
set(CPACK_PACKAGE_NAME varpoke)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The varpoke developers <developers@varpoke.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "set one SNMP variable on a device and tell whether it took it")
# One string: a list here would reach the control file with its semicolons.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "varpoke sends one SNMP SET request (v1, v2c, or v3 with USM: HMAC-MD5, SHA-1,\n"
    "SHA-2; DES, 3DES-EDE, IDEA, AES-128/192/256) for one variable and says in its\n"
    "output and its exit code whether the device took the value, so that scripts\n"
    "can rely on it.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://varpoke.example.org")
if(VARPOKE_STATIC_RUNTIME)
  # Nothing to compute for a static binary; its host-name look-ups read the
  # C library's configuration files of this release and later.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.36)")
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# What Debian wants beside the files: the copyright file, the changelog
# (compressed) and lintian's word on the static binary. The last two belong
# to the package only: scripts/package.sh turns them on, a plain
# `cmake --install` leaves them out.
option(VARPOKE_DEBIAN_PACKAGE "Install the files only the Debian package carries" OFF)
install(FILES packaging/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(VARPOKE_DEBIAN_PACKAGE)
set(DEBIAN_STAGING ${CMAKE_BINARY_DIR}/debian-files)
file(MAKE_DIRECTORY ${DEBIAN_STAGING})
add_custom_command(
  OUTPUT ${DEBIAN_STAGING}/changelog.Debian.gz
  COMMAND gzip -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/changelog >
          ${DEBIAN_STAGING}/changelog.Debian.gz
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/changelog)
add_custom_target(debian_changelog ALL DEPENDS ${DEBIAN_STAGING}/changelog.Debian.gz)
install(FILES ${DEBIAN_STAGING}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES packaging/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME varpoke)
endif()
include(CPack)
