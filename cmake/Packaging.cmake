# Install rules, desktop integration, per-platform resources and the Debian package of the game.
include(GNUInstallDirs)

set(IRODORI_RC_VERSION
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
string(REPLACE "," "." IRODORI_RC_DOTTED_VERSION "${IRODORI_RC_VERSION}")

cmake_path(SET irodori_data NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../data")

# The package's maintainer, "Name <address>" as Debian asks. The project has no mail address
# yet, and a made-up one would mislead: until it has one, the package names its makers alone and
# tells lintian so (data/debian/lintian-overrides).
set(IRODORI_MAINTAINER "${IRODORI_PUBLISHER}" CACHE STRING
    "The package's maintainer, \"Name <address>\"")
set(irodori_out "${CMAKE_BINARY_DIR}/packaging")

# Debian puts games in /usr/games, which its default PATH holds; elsewhere the program is a
# plain binary.
if(UNIX AND NOT APPLE)
    set(irodori_gamesdir games)
elseif(WIN32)
    set(irodori_gamesdir .) # the program at the top of its folder, its DLLs beside it
else()
    set(irodori_gamesdir ${CMAKE_INSTALL_BINDIR})
endif()
set(IRODORI_INSTALL_GAMESDIR ${irodori_gamesdir} CACHE STRING
    "Where the program is installed, relative to the prefix")

# Configured on every platform, so that its test can compile it on Linux too.
set(IRODORI_ICO "${irodori_data}/icons/${IRODORI_APP_ID}.ico")
set(IRODORI_MANIFEST "${irodori_out}/program.manifest")
configure_file("${irodori_data}/windows/program.manifest.in" "${IRODORI_MANIFEST}" @ONLY)
configure_file("${irodori_data}/windows/version.rc.in" "${irodori_out}/version.rc" @ONLY)

if(TARGET irodori-puzzle)
    if(WIN32)
        target_sources(irodori-puzzle PRIVATE "${irodori_out}/version.rc")
        # The file name must match the OriginalFilename of its version record.
        set_target_properties(irodori-puzzle PROPERTIES
            WIN32_EXECUTABLE ON
            OUTPUT_NAME ${IRODORI_WINDOWS_PROGRAM})
    elseif(APPLE)
        set(irodori_icns "${irodori_data}/icons/${IRODORI_APP_ID}.icns")
        target_sources(irodori-puzzle PRIVATE "${irodori_icns}")
        set_source_files_properties("${irodori_icns}" TARGET_DIRECTORY irodori-puzzle
            PROPERTIES MACOSX_PACKAGE_LOCATION Resources)
        # These fill the bundle's generated Info.plist; no template of our own is needed.
        set_target_properties(irodori-puzzle PROPERTIES
            MACOSX_BUNDLE ON
            MACOSX_BUNDLE_BUNDLE_NAME "${IRODORI_TITLE}"
            MACOSX_BUNDLE_GUI_IDENTIFIER ${IRODORI_APP_ID}
            MACOSX_BUNDLE_ICON_FILE ${IRODORI_APP_ID}.icns
            MACOSX_BUNDLE_SHORT_VERSION_STRING ${IRODORI_DISPLAY_VERSION}
            MACOSX_BUNDLE_BUNDLE_VERSION ${PROJECT_VERSION}
            MACOSX_BUNDLE_COPYRIGHT "© 2026 ${IRODORI_PUBLISHER}")
    endif()

    install(TARGETS irodori-puzzle
        RUNTIME DESTINATION ${IRODORI_INSTALL_GAMESDIR}
        BUNDLE DESTINATION .)
endif()

if(UNIX AND NOT APPLE)
    # The home page and the screenshot it serves, only when the project has one.
    set(IRODORI_METAINFO_WEB "")
    if(IRODORI_HOMEPAGE)
        set(irodori_home "${IRODORI_HOMEPAGE}")
        if(NOT irodori_home MATCHES "/$")
            string(APPEND irodori_home "/")
        endif()
        string(CONCAT IRODORI_METAINFO_WEB
            "  <url type=\"homepage\">${irodori_home}</url>\n"
            "  <screenshots>\n"
            "    <screenshot type=\"default\">\n"
            "      <caption>A problem being played</caption>\n"
            "      <caption xml:lang=\"ja\">問題を解いているところ</caption>\n"
            "      <image>${irodori_home}${IRODORI_DISPLAY_VERSION}/docs/screenshot.png</image>\n"
            "    </screenshot>\n"
            "  </screenshots>\n")
    endif()
    configure_file("${irodori_data}/${IRODORI_APP_ID}.metainfo.xml.in"
        "${irodori_out}/${IRODORI_APP_ID}.metainfo.xml" @ONLY)

    install(FILES "${irodori_data}/${IRODORI_APP_ID}.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES "${irodori_out}/${IRODORI_APP_ID}.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES "${irodori_data}/icons/${IRODORI_APP_ID}.svg"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(DIRECTORY "${irodori_data}/icons/hicolor"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

    # The changelog names the package's maintainer, as the control file does.
    configure_file("${irodori_data}/debian/changelog.in" "${irodori_out}/debian/changelog" @ONLY)

    # Debian wants these compressed at the highest level and without a time stamp: each source,
    # the name it is compressed to, and where it is installed.
    find_program(IRODORI_GZIP gzip REQUIRED)
    set(irodori_gzipped)
    foreach(entry IN ITEMS
            "${irodori_out}/debian/changelog|changelog|${CMAKE_INSTALL_DATAROOTDIR}/doc/irodori-puzzle"
            "${irodori_data}/man/irodori-puzzle.6|irodori-puzzle.6|${CMAKE_INSTALL_MANDIR}/man6"
            "${irodori_data}/man/irodori-puzzle.ja.6|ja/irodori-puzzle.6|${CMAKE_INSTALL_MANDIR}/ja/man6")
        string(REPLACE "|" ";" entry "${entry}")
        list(GET entry 0 source)
        list(GET entry 1 name)
        list(GET entry 2 destination)
        cmake_path(GET name PARENT_PATH subdirectory)
        add_custom_command(OUTPUT "${irodori_out}/${name}.gz"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${irodori_out}/${subdirectory}"
            COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${irodori_out}/${name}"
            COMMAND ${IRODORI_GZIP} -9nf "${irodori_out}/${name}"
            DEPENDS "${source}"
            VERBATIM)
        list(APPEND irodori_gzipped "${irodori_out}/${name}.gz")
        install(FILES "${irodori_out}/${name}.gz" DESTINATION ${destination})
    endforeach()
    add_custom_target(irodori-gzipped-docs ALL DEPENDS ${irodori_gzipped})

    # The program's name, not the CMake project's, names the documentation directory.
    install(FILES "${irodori_data}/debian/copyright"
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/irodori-puzzle)
    if(NOT IRODORI_MAINTAINER MATCHES "<.+@.+>")
        install(FILES "${irodori_data}/debian/lintian-overrides"
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME irodori-puzzle)
    endif()
endif()

set(CPACK_PACKAGE_NAME ${IRODORI_PROGRAM})
set(CPACK_PACKAGE_VERSION ${IRODORI_DISPLAY_VERSION})
set(CPACK_PACKAGE_VENDOR "${IRODORI_PUBLISHER}")
set(CPACK_PACKAGE_CONTACT "${IRODORI_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "four-colour placement puzzle for elderly players")
set(CPACK_PACKAGE_DESCRIPTION
"A calm brain-training puzzle with every text in Japanese. Fill a 4x4 board
with four colours so that every row, every column and both diagonals hold
each colour once. Ten problems are built in, with a clock, a mistake counter
and a way to show the solution.")
cmake_path(SET CPACK_RESOURCE_FILE_LICENSE NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../LICENSE")
set(CPACK_STRIP_FILES ON)

if(UNIX AND NOT APPLE)
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(IRODORI_HOMEPAGE)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${IRODORI_HOMEPAGE}")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries come from the binary; the fonts are loaded by name and Qt's Japanese texts from
# its translations directory, so those are listed here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-gothic, fonts-ipafont-mincho, fonts-motoya-l-maruberi, qt6-translations-l10n")
# The bell plays through libcanberra, loaded at the first beep (without it the window system's
# bell sounds): the theme holds the sound, and the PulseAudio backend reaches both PulseAudio and
# PipeWire (through pipewire-pulse) desktops.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcanberra0, sound-theme-freedesktop, libcanberra-pulse")

if(WIN32 AND TARGET irodori-puzzle)
    include(${CMAKE_CURRENT_LIST_DIR}/Windows.cmake)
endif()

include(CPack)
