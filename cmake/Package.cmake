# The Debian package: `cpack -G DEB` in a build folder (after building it) makes picquiz_<version>_<arch>.deb
# from the install rules. dpkg-shlibdeps fills in the libraries; the fonts are named here.

# Documentation of the package, in the places and forms Debian expects: a copyright file that credits
# every font, the emoji art and the sounds; a compressed changelog and manual page.
set(PICQUIZ_PACKAGE_FILES ${PROJECT_BINARY_DIR}/package-files)
file(MAKE_DIRECTORY ${PICQUIZ_PACKAGE_FILES})
foreach(doc changelog picquiz.6)
  add_custom_command(OUTPUT ${PICQUIZ_PACKAGE_FILES}/${doc}.gz
    COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/${doc} > ${PICQUIZ_PACKAGE_FILES}/${doc}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${doc}
    COMMENT "Compressing packaging/${doc}")
endforeach()
add_custom_target(picquiz_package_files ALL
  DEPENDS ${PICQUIZ_PACKAGE_FILES}/changelog.gz ${PICQUIZ_PACKAGE_FILES}/picquiz.6.gz)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/picquiz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${doc_dir})
install(FILES ${PICQUIZ_PACKAGE_FILES}/changelog.gz DESTINATION ${doc_dir})
install(FILES ${PICQUIZ_PACKAGE_FILES}/picquiz.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME picquiz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "picquiz developers")
set(CPACK_PACKAGE_CONTACT "picquiz developers <picquiz@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture quiz game for young pupils")
set(CPACK_PACKAGE_DESCRIPTION
"A picture quiz for children of four to eight years, many of them not yet
reading. The player picks one of four friends and plays ten questions: each
shows a picture and four answers while a countdown runs. A right answer
scores 100 points plus 10 for every second left.

The best score, the total of all games and each friend's festive hat, earned
with 1200 points in one game, are kept on the computer. The game plays in a
window with the mouse or by touch, and without a window from a script, on a
virtual clock.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-sil-andika, fonts-droid-fallback")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
