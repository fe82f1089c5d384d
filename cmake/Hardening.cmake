# Release hardening as Debian builds its packages: fortify, stack protection, PIE, full RELRO.
#
# The flags are those of dpkg-buildflags with hardening=+all (stack-clash and CET protection come
# from the newer dpkg of Debian 13). They ride on project_warnings, which every target of ours
# links. Qt needs position-independent code anyway, so PIE costs nothing here.
#
# -fcf-protection marks our objects for CET, but the linker marks the program only if every object
# in it is marked, and Debian 12's start-up files (Scrt1.o, crti.o, crtn.o) are not: there the game
# has no CET. The switch stays for toolchains whose start-up files are marked; tests/hardening
# expects whichever the toolchain gives.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$" AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    check_pie_supported(LANGUAGES CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)

    add_library(project_hardening INTERFACE)
    # Fortify needs optimisation to see object sizes, and would only hide what AddressSanitizer
    # reports more precisely.
    if(NOT IRODORI_SANITIZE)
        target_compile_definitions(project_hardening INTERFACE
            $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
    endif()
    target_compile_options(project_hardening INTERFACE
        -fstack-protector-strong -Wformat -Werror=format-security)
    check_cxx_compiler_flag(-fstack-clash-protection IRODORI_HAVE_STACK_CLASH_PROTECTION)
    if(IRODORI_HAVE_STACK_CLASH_PROTECTION)
        target_compile_options(project_hardening INTERFACE -fstack-clash-protection)
    endif()
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i.86)$")
        target_compile_options(project_hardening INTERFACE -fcf-protection)
    endif()
    target_link_options(project_hardening INTERFACE LINKER:-z,relro LINKER:-z,now)
    target_link_libraries(project_warnings INTERFACE project_hardening)
endif()
