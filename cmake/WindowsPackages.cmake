# Packs the staged folder of the Windows game into its installer and its portable zip, the same
# bytes from every build of one commit: every file dated SOURCE_DATE_EPOCH where it is set, the
# zip's entries in a fixed order with no owner and in UTC, the installer's lists of files sorted.
#   cmake -DSTAGE=<folder> -DOUT=<where the lists go> -DMAKENSIS=<makensis> -DNSI=<script>
#         -DZIP_PROGRAM=<zip> -DZIP=<the zip to write> -P WindowsPackages.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT files)

# The times that the installer gives the files it puts in place, and the zip's.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    list(TRANSFORM files PREPEND "${STAGE}/" OUTPUT_VARIABLE paths)
    execute_process(COMMAND touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" ${paths}
        COMMAND_ERROR_IS_FATAL ANY)
endif()

# What the installer puts in place and what its uninstaller removes, so that it removes what it
# put there and nothing else.
set(install "")
set(uninstall "")
set(directories "")
set(current "-")
foreach(file IN LISTS files)
    cmake_path(GET file PARENT_PATH directory)
    string(REPLACE "/" "\\" windows_file "${file}")
    string(REPLACE "/" "\\" windows_directory "${directory}")
    if(NOT directory STREQUAL current)
        if(directory)
            string(APPEND install "SetOutPath \"$INSTDIR\\${windows_directory}\"\n")
        else()
            string(APPEND install "SetOutPath \"$INSTDIR\"\n")
        endif()
        set(current "${directory}")
        if(directory)
            list(APPEND directories "${windows_directory}")
        endif()
    endif()
    string(APPEND install "File \"${STAGE}/${file}\"\n")
    string(APPEND uninstall "Delete \"$INSTDIR\\${windows_file}\"\n")
endforeach()
# Deepest folders first; a folder that still holds something of the player's stays.
list(REMOVE_DUPLICATES directories)
list(SORT directories ORDER DESCENDING)
foreach(directory IN LISTS directories)
    string(APPEND uninstall "RMDir \"$INSTDIR\\${directory}\"\n")
endforeach()
file(WRITE "${OUT}/installed-files.nsh" "${install}")
file(WRITE "${OUT}/uninstalled-files.nsh" "${uninstall}")
execute_process(COMMAND "${MAKENSIS}" -V2 -INPUTCHARSET UTF8 "${NSI}" COMMAND_ERROR_IS_FATAL ANY)

# The zip holds the folder under its name, files only (unzipping makes the folders). Its entries
# carry no owner (-X), and their times are written as the time of day in UTC.
cmake_path(GET STAGE FILENAME folder)
cmake_path(GET STAGE PARENT_PATH parent)
list(TRANSFORM files PREPEND "${folder}/")
list(JOIN files "\n" listing)
file(WRITE "${OUT}/zip-files.txt" "${listing}\n")
file(REMOVE "${ZIP}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC "${ZIP_PROGRAM}" -X -D -q -9 -@ "${ZIP}"
    WORKING_DIRECTORY "${parent}" INPUT_FILE "${OUT}/zip-files.txt" COMMAND_ERROR_IS_FATAL ANY)
# The archive readable by all, as zip on Debian 13 left it readable by its owner alone.
file(CHMOD "${ZIP}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
