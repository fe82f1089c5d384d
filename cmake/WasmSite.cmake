# Assembles the browser's site from the built program and the page's own files, with gzip and
# brotli copies of what compresses, and zips it:
#   cmake -DPROGRAM_DIR=… -DPROGRAM=irodori-puzzle -DWEB=data/web -DICONS=data/icons -DSITE=…
#         -DZIP=… -DNODE=node -DFACTS=window_facts.js -DTITLE=… -P WasmSite.cmake
file(REMOVE_RECURSE "${SITE}")
file(MAKE_DIRECTORY "${SITE}")
foreach(name ${PROGRAM}.js ${PROGRAM}.wasm ${PROGRAM}.data qtloader.js)
    file(COPY "${PROGRAM_DIR}/${name}" DESTINATION "${SITE}")
endforeach()
file(COPY_FILE "${ICONS}/jp.irodori.IrodoriPuzzle.svg" "${SITE}/icon.svg")
file(COPY_FILE "${ICONS}/hicolor/256x256/apps/jp.irodori.IrodoriPuzzle.png" "${SITE}/icon-256.png")

execute_process(COMMAND "${NODE}" "${FACTS}" caption OUTPUT_VARIABLE CAPTION
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
# Qt names the program's entry function after it: irodori-puzzle's is irodori_puzzle_entry.
string(MAKE_C_IDENTIFIER "${PROGRAM}_entry" ENTRY)
configure_file("${WEB}/index.html.in" "${SITE}/index.html" @ONLY)
configure_file("${WEB}/manifest.webmanifest.in" "${SITE}/manifest.webmanifest" @ONLY)

# The service worker keeps every file of the site; its cache is named after their contents, so
# that a new build replaces the old one at a player's next visit.
file(GLOB files RELATIVE "${SITE}" "${SITE}/*")
list(SORT files)
set(digests "")
set(FILES "'./'")
foreach(name IN LISTS files)
    file(SHA256 "${SITE}/${name}" digest)
    string(APPEND digests "${name} ${digest}\n")
    string(APPEND FILES ", './${name}'")
endforeach()
string(SHA256 VERSION "${digests}")
string(SUBSTRING "${VERSION}" 0 16 VERSION)
configure_file("${WEB}/sw.js.in" "${SITE}/sw.js" @ONLY)

# Static servers hand out these copies to browsers that take them (gzip_static, brotli_static).
file(GLOB compressible "${SITE}/*.html" "${SITE}/*.js" "${SITE}/*.wasm" "${SITE}/*.data"
    "${SITE}/*.webmanifest" "${SITE}/*.svg")
foreach(file IN LISTS compressible)
    execute_process(COMMAND gzip -9 -n -k "${file}" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND brotli -q 11 -k "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(REMOVE "${ZIP}")
cmake_path(GET SITE PARENT_PATH parent)
cmake_path(GET SITE FILENAME folder)
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${ZIP}" --format=zip "${folder}"
    WORKING_DIRECTORY "${parent}" COMMAND_ERROR_IS_FATAL ANY)
