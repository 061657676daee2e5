# Reliability builds, each in a build directory of its own:
#   KEVRA1_SANITIZE=ON  everything built with AddressSanitizer and UndefinedBehaviorSanitizer; the first report ends
#                       the process, so it fails the test that met it.
#   KEVRA1_FUZZ=ON      (with CMAKE_CXX_COMPILER=clang++) the libFuzzer targets of fuzz/, the libraries they call
#                       instrumented for coverage. Build it with KEVRA1_SANITIZE=ON, KEVRA1_GUI=OFF, KEVRA1_TESTS=OFF.
option(KEVRA1_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KEVRA1_FUZZ "Build the libFuzzer targets (clang only)" OFF)

# What every test of a sanitized build runs with (empty otherwise).
set(KEVRA1_SANITIZER_ENV "")
if(KEVRA1_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    # Leak checking stays on; the suppressions name only what system libraries allocate once and keep for the
    # life of the process (fonts, the platform plugin), never the program's own code.
    set(KEVRA1_SANITIZER_ENV
        "ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
        "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/../tests/sanitizers/lsan.supp:print_suppressions=0"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()

if(KEVRA1_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "KEVRA1_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
