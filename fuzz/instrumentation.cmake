# Instrumentation of the fuzzing build: every library and fuzz target is
# compiled for coverage feedback and runs under AddressSanitizer,
# UndefinedBehaviorSanitizer and the standard library's bounds checks.
#
# The code needs C++23 <expected>, which the installed clang cannot compile
# with the installed standard library, so the build uses GCC: its trace-pc and
# trace-cmp hooks feed the libFuzzer engine from clang's runtime (see
# fuzz/CMakeLists.txt and fuzz/trace_pc_counters.cpp).
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(FATAL_ERROR "SCRIBLON_FUZZ needs g++ (found ${CMAKE_CXX_COMPILER_ID})")
endif()
add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
                    -fsanitize-coverage=trace-pc,trace-cmp)
add_compile_definitions(_GLIBCXX_ASSERTIONS)
add_link_options(-fsanitize=address,undefined)
