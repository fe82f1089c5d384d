# The optional AddressSanitizer + UndefinedBehaviorSanitizer build of every target of ours.
#
# Every target of ours links project_warnings, so the flags ride on it. Any finding stops the
# program: undefined behaviour does not recover, and scripts/sanitize.sh sets the run-time options
# that make address and leak findings fail the test.
option(IRODORI_SANITIZE "Build every target with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(IRODORI_SANITIZE)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
        message(FATAL_ERROR "IRODORI_SANITIZE needs GCC or Clang")
    endif()
    add_library(project_sanitizers INTERFACE)
    target_compile_options(project_sanitizers INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(project_sanitizers INTERFACE -fsanitize=address,undefined)
    target_link_libraries(project_warnings INTERFACE project_sanitizers)
endif()
