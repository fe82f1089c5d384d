# Release builds that do not depend on where the tree and the build lie.
#
# Debug information, __FILE__ and the build ID computed over both would otherwise carry the
# absolute source and build paths, so two builds of one commit in different directories would give
# different packages. The source tree is recorded as /usr/src/irodori-puzzle instead, wherever it
# is; in gdb, `set substitute-path /usr/src/irodori-puzzle <the tree>` finds the sources again.
# (Relative paths would not do: each unit's compile directory is a directory of the build tree, and
# debuggers take relative source paths as relative to it.) The rest of a reproducible package is
# the time stamps, which cpack takes from SOURCE_DATE_EPOCH (set by scripts/build-deb.sh and the
# package test). The sanitizer and fuzzer builds keep the real paths, for reports that name files
# one can open.
include(CheckCXXCompilerFlag)

if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$" AND NOT IRODORI_SANITIZE AND NOT IRODORI_FUZZ)
    check_cxx_compiler_flag(-ffile-prefix-map=a=b IRODORI_HAVE_FILE_PREFIX_MAP)
    if(IRODORI_HAVE_FILE_PREFIX_MAP)
        set(release $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
        set(recorded /usr/src/irodori-puzzle)
        add_library(project_reproducible INTERFACE)
        target_compile_options(project_reproducible INTERFACE
            $<${release}:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=${recorded}>)
        # A build tree inside the source tree (build-deb/ is) is covered by that map already.
        cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${PROJECT_BINARY_DIR}" NORMALIZE inside)
        if(NOT inside)
            target_compile_options(project_reproducible INTERFACE
                $<${release}:-ffile-prefix-map=${PROJECT_BINARY_DIR}=${recorded}/build>)
        endif()
        target_link_libraries(project_warnings INTERFACE project_reproducible)
    endif()
endif()
