# What the programs install besides themselves (manual pages, bash completion, AppStream metadata,
# the icons at the icon theme's fixed sizes, the samples, the package's copyright and changelog), and
# the Debian package CPack makes of the installed tree (`make package`).

# There is no public site yet: both default to names under example.org, which is reserved for
# examples and can belong to no one. Whoever publishes the program sets them; the AppStream
# screenshot is docs/screenshot.png under the homepage.
set(QUORVEL_HOMEPAGE "https://quorvel.example.org" CACHE STRING
  "The program's web site: the package's Homepage, and the AppStream homepage and screenshot links")
set(QUORVEL_MAINTAINER "Quorvel developers <developers@quorvel.example.org>" CACHE STRING
  "Who answers for the Debian package: its Maintainer field and its changelog's signature")
# The AppStream component. Fixed, since software centres know the program by it; the reversed name
# of the default homepage.
set(QUORVEL_APPSTREAM_ID org.example.quorvel)

set(quorvel_generated ${PROJECT_BINARY_DIR}/install-files)

# Manual pages, compressed without a time stamp (as Debian wants them, and the same on every build).
set(man_pages quorvel-cli.1)
if(TARGET quorvel)
  list(APPEND man_pages quorvel.1)
endif()
find_program(QUORVEL_GZIP gzip)
foreach(page ${man_pages})
  set(source ${PROJECT_SOURCE_DIR}/res/man/${page})
  if(QUORVEL_GZIP)
    set(page_gz ${quorvel_generated}/man/${page}.gz)
    add_custom_command(OUTPUT ${page_gz}
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${quorvel_generated}/man/${page}
      COMMAND ${QUORVEL_GZIP} -9nf ${quorvel_generated}/man/${page}
      DEPENDS ${source} VERBATIM)
    list(APPEND man_pages_installed ${page_gz})
  else()
    list(APPEND man_pages_installed ${source})
  endif()
endforeach()
add_custom_target(quorvel_man_pages ALL DEPENDS ${man_pages_installed})
install(FILES ${man_pages_installed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${PROJECT_SOURCE_DIR}/res/completion/quorvel-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# The samples a new user can open (two-buildings.kbr is the manual's worked example).
file(GLOB samples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/*.kbr ${PROJECT_SOURCE_DIR}/samples/*.json)
install(FILES ${samples} ${PROJECT_SOURCE_DIR}/samples/facade.png ${PROJECT_SOURCE_DIR}/samples/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvel/samples)

if(TARGET quorvel)
  configure_file(${PROJECT_SOURCE_DIR}/res/quorvel.metainfo.xml.in
                 ${quorvel_generated}/${QUORVEL_APPSTREAM_ID}.metainfo.xml @ONLY)
  install(FILES ${quorvel_generated}/${QUORVEL_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # The program's icon and the document's, drawn from their SVG at the sizes file managers and
  # menus ask the theme for.
  find_package(Qt6 6.4 REQUIRED COMPONENTS Gui Svg)
  add_executable(render_icon ${PROJECT_SOURCE_DIR}/scripts/render_icon.cpp)
  target_link_libraries(render_icon PRIVATE Qt6::Gui Qt6::Svg)
  set(icon_pngs)
  foreach(size 16 22 24 32 48 64 128 256)
    foreach(icon "apps/quorvel" "mimetypes/application-x-kobaru")
      get_filename_component(name ${icon} NAME)
      set(png ${quorvel_generated}/icons/hicolor/${size}x${size}/${icon}.png)
      add_custom_command(OUTPUT ${png}
        COMMAND render_icon ${PROJECT_SOURCE_DIR}/res/icons/${name}.svg ${size} ${png}
        DEPENDS render_icon ${PROJECT_SOURCE_DIR}/res/icons/${name}.svg VERBATIM)
      list(APPEND icon_pngs ${png})
    endforeach()
  endforeach()
  add_custom_target(quorvel_icons ALL DEPENDS ${icon_pngs})
  install(DIRECTORY ${quorvel_generated}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

# The Debian package's own documents: who holds the copyright, and the changelog of its version,
# dated the day of the release.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(QUORVEL_DEBIAN_REVISION 1)
  set(QUORVEL_PACKAGE_VERSION ${PROJECT_VERSION}-${QUORVEL_DEBIAN_REVISION})
  execute_process(COMMAND date -u -R -d ${QUORVEL_RELEASE_DATE}
    OUTPUT_VARIABLE QUORVEL_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${quorvel_generated}/doc/changelog.Debian @ONLY)
  if(QUORVEL_GZIP)
    add_custom_command(OUTPUT ${quorvel_generated}/doc/changelog.Debian.gz
      COMMAND ${QUORVEL_GZIP} -9nkf ${quorvel_generated}/doc/changelog.Debian
      DEPENDS ${quorvel_generated}/doc/changelog.Debian VERBATIM)
    add_custom_target(quorvel_changelog ALL DEPENDS ${quorvel_generated}/doc/changelog.Debian.gz)
    install(FILES ${quorvel_generated}/doc/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvel)
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${quorvel_generated}/doc/copyright @ONLY)
  install(FILES ${quorvel_generated}/doc/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvel)
  # lintian's verdicts the package answers, each with its reason in the file.
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME quorvel)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorvel developers")
set(CPACK_PACKAGE_CONTACT ${QUORVEL_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "evaluate how oppressive building facades look")
# No double quotes: CPack's Debian generator mangles them.
set(CPACK_PACKAGE_DESCRIPTION [[
Quorvel is a desktop program for architects. Load a photograph of a building,
trace its facade over it as rectangles and rows of equal rectangles (a row of
windows), give each figure its attributes (brightness, tilt, recesses, concave
and convex parts, curvature) and register the traced building under a name.

Compared with another registered building, a design change is stated as its
quorvel efficiency: how much more or less oppressive the facade looks, how much
farther away it seems, how much larger the site in front of it seems, and what
that is worth on a land price in yen. The interface is Japanese.

The package holds the program quorvel, the command-line tool quorvel-cli (batch
evaluation, comparison, PDF reports and graphs of .kbr documents), and sample
documents under /usr/share/quorvel/samples.]])
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUORVEL_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUORVEL_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUORVEL_HOMEPAGE})
# The libraries the programs link come from dpkg-shlibdeps. Beside them: Qt's own dialogs in
# Japanese, the Japanese dialog font the windows are laid out in, and the fonts libwmf needs to
# draw a metafile's text (it refuses metafiles without them).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-ipafont-gothic, fonts-urw-base35")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
