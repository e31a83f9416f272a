# What `cmake --install` lays out below a prefix (cmake/TrvInstallDirs.cmake gives the folders),
# the manual pages made from each program's --help, and the Debian package that CPack makes of it
# all (`cpack -G DEB` in the build folder).

install(TARGETS trv-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS trv_Zirwantelos LIBRARY DESTINATION ${TRV_INSTALL_MODULEDIR})

set(TRV_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
install(FILES ${TRV_PACKAGING}/pl.kestu.trv.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TRV_PACKAGING}/pl.kestu.trv.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${TRV_PACKAGING}/pl.kestu.trv.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TRV_PACKAGING}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/trv)

# Manual pages, made at build time from --help so that they say what the programs say, with the
# name line and the further sections of packaging/<program>.h2m (help2man reads its arguments as
# Latin-1, a file as the locale says). help2man takes the version from here instead of running
# --version. trv-host's --help ends with the data folder of the account that runs it: with HOME=~
# it names the reader's own.
find_program(TRV_HELP2MAN help2man REQUIRED)
find_program(TRV_GZIP gzip REQUIRED)
set(TRV_MAN_DIR ${CMAKE_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${TRV_MAN_DIR})
set(TRV_MAN_PAGES)
function(trv_manual_page program)
  set(page ${TRV_MAN_DIR}/${program}.1)
  set(sections ${TRV_PACKAGING}/${program}.h2m)
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E env --unset=APPDATA --unset=XDG_DATA_HOME HOME=~ QT_QPA_PLATFORM=offscreen
            ${TRV_HELP2MAN} --no-info --locale=C.UTF-8 --section=1 --version-string=${PROJECT_VERSION}
            --include=${sections} --output=${page} $<TARGET_FILE:${program}>
    COMMAND ${TRV_GZIP} -9nf ${page}
    DEPENDS ${program} ${sections}
    COMMENT "Writing the manual page ${program}.1 from ${program} --help"
    VERBATIM)
  set(TRV_MAN_PAGES ${TRV_MAN_PAGES} ${page}.gz PARENT_SCOPE)
endfunction()
trv_manual_page(trv-host)

# A Debian changelog, compressed as Debian keeps it.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND ${CMAKE_COMMAND} -E copy ${TRV_PACKAGING}/changelog ${CMAKE_BINARY_DIR}/packaging/changelog
  COMMAND ${TRV_GZIP} -9nf ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${TRV_PACKAGING}/changelog
  VERBATIM)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/trv)

if(TRV_TOOLS)
  install(TARGETS trv-pack trv-report RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The sample archive and its right words, for the robot patient (the README's robot line).
  install(FILES ${CMAKE_BINARY_DIR}/trv_Zirwantelos.dat ${CMAKE_BINARY_DIR}/sample-answers.txt
          DESTINATION ${TRV_INSTALL_DATADIR})
  trv_manual_page(trv-pack)
  trv_manual_page(trv-report)
endif()
add_custom_target(manual_pages ALL DEPENDS ${TRV_MAN_PAGES} ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${TRV_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package: trv_<version>_<architecture>.deb. The libraries it needs are found by
# dpkg-shlibdeps; what no library link shows is named here: the font that stands in for Arial
# (the word tiles are measured with it) and Qt's Polish texts of its standard buttons.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kestu")
set(CPACK_PACKAGE_CONTACT "trv_Zirwantelos developers <trv@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "reading exercise for aphasia therapy: picture naming
A language-therapy exercise: a task shows a picture, the question „Co to
jest?” (What is it?), an empty answer slot and four written words; the
patient moves the word that names the picture into the slot and confirms,
with the keyboard, the mouse or a finger. The program moves the patient
between levels by the share of right answers, shows the results after each
session and keeps a log for a progress report. All of its texts are Polish.
.
Ćwiczenie terapii mowy: czytanie przez nazywanie obrazków. Zadanie pokazuje
obrazek, pytanie „Co to jest?”, pustą ramkę i cztery napisane słowa; pacjent
przenosi do ramki słowo, które nazywa obrazek, i zatwierdza odpowiedź
klawiaturą, myszą albo palcem. Program przesuwa pacjenta między poziomami
według odsetka dobrych odpowiedzi, po każdej sesji pokazuje wyniki i prowadzi
dziennik, z którego powstaje raport postępów.
.
The package holds trv-host (the program a therapist starts from the menu),
the exercise module, its sample material, trv-pack (a therapist's own words
and photographs made into material) and trv-report (the progress report).")
include(CPack)
