# The game as the browser gets it: the program (.js, .wasm) with its files (.data: the free faces
# cut down to the characters of our texts, and Qt's Japanese texts), and the page around it: our
# own index.html, a web app manifest, a service worker and the icon. Target wasm-site puts them in
# IRODORI_WASM_SITE_DIR/site, each with gzip and brotli copies, and a zip of that folder beside it.
set(irodori_web "${PROJECT_SOURCE_DIR}/data/web")
set(irodori_wasm_out "${CMAKE_BINARY_DIR}/web")
set(irodori_wasm_files "${irodori_wasm_out}/files") # the program's own file system, from /

find_program(IRODORI_PYFTSUBSET pyftsubset REQUIRED)
find_program(IRODORI_LCONVERT lconvert PATHS /usr/lib/qt6/bin REQUIRED)
find_program(IRODORI_NODE node REQUIRED)
find_file(IRODORI_QTBASE_JA qtbase_ja.qm
    PATHS /usr/share/qt6/translations NO_CACHE NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# The layout's texts and boxes, from the layout and the play logic themselves.
add_executable(window_facts "${PROJECT_SOURCE_DIR}/tests/wasm/window_facts.cpp")
target_include_directories(window_facts PRIVATE "${PROJECT_SOURCE_DIR}/tests/core")
target_link_libraries(window_facts PRIVATE layout core project_warnings)

# Qt's own texts that the game can show: the text boxes' context menu.
file(MAKE_DIRECTORY "${irodori_wasm_out}")
execute_process(COMMAND "${IRODORI_LCONVERT}" -i "${IRODORI_QTBASE_JA}" -of po
        -o "${irodori_wasm_out}/qtbase_ja.po" COMMAND_ERROR_IS_FATAL ANY)
# Read whole: the file's brackets would garble it as a CMake list of lines.
file(READ "${irodori_wasm_out}/qtbase_ja.po" po)
string(REGEX MATCHALL "msgctxt \"QLineEdit\\|\"\nmsgid \"[^\"]*\"\nmsgstr \"[^\"]*\"" entries "${po}")
set(irodori_menu_texts "")
foreach(entry IN LISTS entries)
    string(REGEX REPLACE ".*msgstr \"([^\"]*)\"$" "\\1" text "${entry}")
    string(APPEND irodori_menu_texts "${text}\n")
endforeach()
if(NOT irodori_menu_texts MATCHES "コピー")
    message(FATAL_ERROR "${IRODORI_QTBASE_JA} has no Japanese texts for the text boxes' menu")
endif()
file(WRITE "${irodori_wasm_out}/menu-texts.txt" "${irodori_menu_texts}")

# Each face cut down to what is drawn in it; the Gothic, the application's own face, also to the
# menu's texts.
set(irodori_faces
    "PGothic|/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"
    "Mincho|/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"
    "Pop|/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf")
set(irodori_cut_faces)
foreach(entry IN LISTS irodori_faces)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 face)
    list(GET entry 1 source)
    if(NOT EXISTS "${source}")
        message(FATAL_ERROR "${source} is missing: scripts/build-wasm.sh installs it")
    endif()
    cmake_path(GET source FILENAME name)
    set(texts "${irodori_wasm_out}/texts-${face}.txt")
    set(cut "${irodori_wasm_files}/fonts/${name}")
    set(extra /dev/null)
    if(face STREQUAL "PGothic")
        set(extra "${irodori_wasm_out}/menu-texts.txt")
    endif()
    add_custom_command(OUTPUT "${texts}"
        COMMAND sh -c "\"$0\" \"$1\" texts \"$2\" >\"$3\" && cat \"$4\" >>\"$3\""
            "${IRODORI_NODE}" "$<TARGET_FILE:window_facts>" "${face}" "${texts}" "${extra}"
        DEPENDS window_facts
        VERBATIM)
    add_custom_command(OUTPUT "${cut}"
        COMMAND "${IRODORI_PYFTSUBSET}" "${source}" "--text-file=${texts}"
            "--output-file=${cut}" --layout-features=*
        DEPENDS "${texts}" "${source}"
        VERBATIM)
    list(APPEND irodori_cut_faces "${cut}")
endforeach()
set(IRODORI_WASM_FONT_DIR "${irodori_wasm_files}/fonts")

# Qt's Japanese texts beside the faces, where the program's qt.conf sends Qt to find them.
file(COPY "${IRODORI_QTBASE_JA}" DESTINATION "${irodori_wasm_files}/translations")
file(WRITE "${irodori_wasm_files}/qt.conf" "[Paths]\nPrefix = /\nTranslations = translations\n")
add_custom_target(wasm-files DEPENDS ${irodori_cut_faces})
add_dependencies(irodori-puzzle wasm-files)
target_link_options(irodori-puzzle PRIVATE "SHELL:--preload-file ${irodori_wasm_files}@/")
set_property(TARGET irodori-puzzle APPEND PROPERTY LINK_DEPENDS ${irodori_cut_faces})

# The site, assembled from the program and the page's own files by cmake/WasmSite.cmake.
set(IRODORI_WASM_SITE_DIR "${CMAKE_BINARY_DIR}" CACHE PATH
    "Where wasm-site puts the site's folder and its zip")
add_custom_target(wasm-site
    COMMAND "${CMAKE_COMMAND}"
        "-DPROGRAM_DIR=$<TARGET_FILE_DIR:irodori-puzzle>"
        "-DPROGRAM=$<TARGET_FILE_BASE_NAME:irodori-puzzle>"
        "-DWEB=${irodori_web}"
        "-DICONS=${PROJECT_SOURCE_DIR}/data/icons"
        "-DSITE=${IRODORI_WASM_SITE_DIR}/site"
        "-DZIP=${IRODORI_WASM_SITE_DIR}/irodori-puzzle-${IRODORI_DISPLAY_VERSION}-web.zip"
        "-DNODE=${IRODORI_NODE}" "-DFACTS=$<TARGET_FILE:window_facts>"
        "-DTITLE=${IRODORI_TITLE}"
        -P "${CMAKE_CURRENT_LIST_DIR}/WasmSite.cmake"
    DEPENDS irodori-puzzle window_facts
    VERBATIM)
