# The Debian package: `cpack --config build/CPackConfig.cmake -B build/package` makes
# build/package/tovrin_<version>_<arch>.deb from what `cmake --install` installs (the program,
# tovrin-drive, the shipped files and samples, the desktop entry and its icon) under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tovrin")
set(CPACK_PACKAGE_CONTACT "Tovrin developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "TovrinEx: printed abstracts, lists, statistics and analyses from patent-search output")
set(CPACK_PACKAGE_DESCRIPTION "Turns the output of patent searches (batch-transfer document folders, saved result pages,
pages of the subscription patent service, clipboard text) into printed abstracts with
drawings, an abstract viewer, list files, statistics, keyword and citation analyses and
family reports. Its user interface is Japanese.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The desktop entry names the program by the prefix it is installed under: install into a
# staging DESTDIR with the prefix /usr, so the entry says /usr/bin/tovrin.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)

# The libraries the program links are named by dpkg-shlibdeps; what it loads at run time
# (fonts, the TIFF reader plug-in) and starts (xdg-open) is named here; IPAmj Mincho draws the
# letters the IPA fonts lack.
find_program(TOVRIN_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TOVRIN_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-mincho, fonts-ipafont-gothic, qt6-image-formats-plugins")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libqt6core6, libqt6gui6, libqt6widgets6, libqt6printsupport6, libqt6network6, libqt6webenginewidgets6, libqt6keychain1, libgif7, zlib1g, fonts-ipafont-mincho, fonts-ipafont-gothic, qt6-image-formats-plugins")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-ipamj-mincho")

include(CPack)
