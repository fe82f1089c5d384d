# The game as Windows players get it, in one folder: the program, the Qt and compiler DLLs it
# loads, Qt's Windows platform plugin, Qt's Japanese texts, the free faces the window uses and the
# licences of all of these. Target windows-packages makes the installer and the portable zip of it.
set(irodori_win_out "${CMAKE_BINARY_DIR}/windows")

# The compiler's own runtime, which the program and Qt's DLLs link.
set(irodori_win_runtime)
foreach(dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} knows no ${dll}")
    endif()
    cmake_path(NORMAL_PATH path)
    list(APPEND irodori_win_runtime "${path}")
endforeach()

# Qt's Japanese texts for its own dialogs and menus, as the Linux build loads them; the file holds
# no code, so the host's copy of the same Qt serves.
find_file(IRODORI_QTBASE_JA qtbase_ja.qm
    PATHS /usr/share/qt6/translations NO_CACHE NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# The faces and their licences, from the Debian packages that Linux players install.
set(irodori_win_fonts
    /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
    /usr/share/fonts/opentype/ipafont-mincho/ipam.ttf
    /usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf)
set(irodori_win_font_licences
    "/usr/share/doc/fonts-ipafont-gothic/copyright|IPAfont-license.txt"
    "/usr/share/doc/fonts-ipafont-gothic/Readme_IPAfont00303.txt|IPAfont-readme.txt"
    "/usr/share/doc/fonts-motoya-l-maruberi/copyright|MotoyaLMaru-copyright.txt"
    "/usr/share/common-licenses/Apache-2.0|MotoyaLMaru-Apache-2.0.txt")
# Qt's copyright is that of the Debian package its source came from, which holds the host's Qt
# Core library (libqt6core6 on Debian 12, libqt6core6t64 on Debian 13).
execute_process(COMMAND dpkg-query -S "*/libQt6Core.so.6"
    OUTPUT_VARIABLE irodori_qt_owner OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "^[^:]+" irodori_qt_package "${irodori_qt_owner}")
set(irodori_win_licences
    "${CMAKE_CURRENT_LIST_DIR}/../LICENSE|irodori-puzzle.txt"
    "/usr/share/doc/${irodori_qt_package}/copyright|Qt.txt"
    "/usr/share/common-licenses/LGPL-3|LGPL-3.txt"
    "/usr/share/common-licenses/GPL-3|GPL-3.txt")
foreach(file IN LISTS irodori_win_fonts irodori_win_font_licences irodori_win_licences)
    string(REGEX REPLACE "\\|.*" "" file "${file}")
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "${file} is missing: scripts/build-windows.sh installs it")
    endif()
endforeach()

# The build tree's programs (the game and its tests, all in one folder) find the faces and Qt's
# texts as the installed game does.
file(COPY ${irodori_win_fonts} DESTINATION "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts")
file(COPY "${IRODORI_QTBASE_JA}" DESTINATION "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/translations")

install(FILES
    $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
    ${irodori_win_runtime}
    DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
# Qt looks for its plugins beside the program anyway; its translations it finds through this.
file(WRITE "${irodori_win_out}/qt.conf" "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")
install(FILES "${irodori_win_out}/qt.conf" DESTINATION .)
file(COPY "${irodori_win_out}/qt.conf" DESTINATION "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
install(FILES "${IRODORI_QTBASE_JA}" DESTINATION translations)
install(FILES ${irodori_win_fonts} DESTINATION fonts)
# Each "source|name" into a folder of the package, under its name there.
function(irodori_install_renamed destination)
    foreach(entry IN LISTS ARGN)
        string(REPLACE "|" ";" entry "${entry}")
        list(GET entry 0 source)
        list(GET entry 1 name)
        install(FILES "${source}" DESTINATION ${destination} RENAME "${name}")
    endforeach()
endfunction()
irodori_install_renamed(fonts ${irodori_win_font_licences})
irodori_install_renamed(licenses ${irodori_win_licences})

# What ships carries no debug information: cmake --install --strip strips the program, and this
# the DLLs beside it, which come as files. The unstripped ones stay where they came from (Qt's
# cache, the compiler), the program in the build tree. strip dates its output SOURCE_DATE_EPOCH
# where that is set.
install(CODE "set(irodori_strip \"${CMAKE_STRIP}\")")
install(CODE [[
    if(CMAKE_INSTALL_DO_STRIP)
        file(GLOB_RECURSE dlls "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/*.dll")
        foreach(dll IN LISTS dlls)
            execute_process(COMMAND "${irodori_strip}" --strip-all "${dll}"
                COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()
]])

# The installer and the zip, into IRODORI_WINDOWS_PACKAGE_DIR: the folder above, staged by the
# install rules, packed by NSIS (amd64, Japanese) and by Info-ZIP's zip (WindowsPackages.cmake).
set(IRODORI_WINDOWS_PACKAGE_DIR "${CMAKE_BINARY_DIR}" CACHE PATH
    "Where windows-packages puts the installer and the zip")
find_program(IRODORI_MAKENSIS makensis REQUIRED)
find_program(IRODORI_ZIP_PROGRAM zip REQUIRED)
set(IRODORI_PACKAGE_BASENAME ${IRODORI_PROGRAM}-${IRODORI_DISPLAY_VERSION})
set(IRODORI_STAGE "${irodori_win_out}/stage/${IRODORI_PACKAGE_BASENAME}")
set(IRODORI_INSTALLER
    "${IRODORI_WINDOWS_PACKAGE_DIR}/${IRODORI_PACKAGE_BASENAME}-setup.exe")
set(IRODORI_ZIP "${IRODORI_WINDOWS_PACKAGE_DIR}/${IRODORI_PACKAGE_BASENAME}-win64.zip")
set(IRODORI_PROGRAM_FILE $<TARGET_FILE_NAME:irodori-puzzle>)
configure_file("${irodori_data}/windows/installer.nsi.in" "${irodori_win_out}/installer.nsi.in"
    @ONLY)
file(GENERATE OUTPUT "${irodori_win_out}/installer.nsi" INPUT "${irodori_win_out}/installer.nsi.in")
add_custom_target(windows-packages
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${irodori_win_out}/stage"
    COMMAND ${CMAKE_COMMAND} --install "${CMAKE_BINARY_DIR}" --prefix "${IRODORI_STAGE}" --strip
    COMMAND ${CMAKE_COMMAND} -E make_directory "${IRODORI_WINDOWS_PACKAGE_DIR}"
    COMMAND ${CMAKE_COMMAND} -DSTAGE=${IRODORI_STAGE} -DOUT=${irodori_win_out}
            -DMAKENSIS=${IRODORI_MAKENSIS} -DNSI=${irodori_win_out}/installer.nsi
            -DZIP_PROGRAM=${IRODORI_ZIP_PROGRAM} -DZIP=${IRODORI_ZIP}
            -P "${CMAKE_CURRENT_LIST_DIR}/WindowsPackages.cmake"
    DEPENDS irodori-puzzle
    VERBATIM)
