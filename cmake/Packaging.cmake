# The Debian package: cpack -G DEB gives chronelle_<version>_<arch>.deb, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME chronelle)
set(CPACK_PACKAGE_VENDOR Trevalde)
set(CPACK_PACKAGE_CONTACT "Trevalde <chronelle@trevalde.fr>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.trevalde.fr/chronelle/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "time dial-up Internet connections against a monthly allowance")
set(CPACK_PACKAGE_DESCRIPTION
    "Chronelle counts, to the second, the time spent on dial-up style Internet\n"
    "connections and compares it with the monthly allowance of each connection.\n"
    "A small always-on-top window shows the time used, the allowance and the time\n"
    "left. It dials and hangs up through NetworkManager or pppd (or a demo\n"
    "phonebook), warns before the allowance runs out, resets the used time on a\n"
    "chosen day each month and keeps a journal of every connection.\n"
    "The interface is in French.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt libraries come from dpkg-shlibdeps; the plugins the program loads at run
# time (the X11 platform, the French standard buttons) are listed by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, network-manager | ppp")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "network-manager-gnome")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
