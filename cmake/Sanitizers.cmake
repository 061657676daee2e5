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

# A sanitized build's tests leave out the check of the Debian package's dependencies: sanitized binaries need the
# sanitizer runtimes, which no package of the program depends on. The ordinary build checks the real package. CTest
# reads CTestCustom.cmake at the top of the build folder, so every ctest run there leaves it out.
set(kevra1_ctest_custom ${CMAKE_BINARY_DIR}/CTestCustom.cmake)
if(KEVRA1_SANITIZE)
    file(CONFIGURE OUTPUT ${kevra1_ctest_custom} CONTENT "set(CTEST_CUSTOM_TESTS_IGNORE packaging_package)\n")
else()
    file(REMOVE ${kevra1_ctest_custom})
endif()

if(KEVRA1_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "KEVRA1_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
