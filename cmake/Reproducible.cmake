# Release builds that do not depend on where the tree and the build lie.
#
# Debug information, __FILE__ and the build ID computed over both would otherwise carry the
# absolute source and build paths, so two builds of one commit in different directories would give
# different packages. The paths are written relative instead: the sources as ./src/...,
# and what is generated in the build tree as build/.... A debugger run from the top of the source
# tree finds the sources by those paths. The rest of a reproducible package is the time stamps,
# which cpack takes from SOURCE_DATE_EPOCH (set by scripts/build-deb.sh and the package test).
include(CheckCXXCompilerFlag)

if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    check_cxx_compiler_flag(-ffile-prefix-map=a=b IRODORI_HAVE_FILE_PREFIX_MAP)
    if(IRODORI_HAVE_FILE_PREFIX_MAP)
        add_library(project_reproducible INTERFACE)
        # The build tree may lie inside the source tree (build-deb/ does): GCC takes the last map that
        # matches, so the build tree's comes last; Clang tries a directory before its parents.
        set(release $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
        target_compile_options(project_reproducible INTERFACE
            $<${release}:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>
            $<${release}:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>)
        target_link_libraries(project_warnings INTERFACE project_reproducible)
    endif()
endif()
