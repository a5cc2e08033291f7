# Compiler settings of the project's own targets.
#
# ondulix_fp: the floating-point rules that the engine's exactness depends on
# (every multiply and add rounded on its own, no fused multiply-add, no fast
# math). Mandatory: the platform library carries them to every target that
# includes engine code, whatever the build type or the packager's flags.
add_library(ondulix_fp INTERFACE)
target_compile_options(ondulix_fp INTERFACE -ffp-contract=off -fno-fast-math)

# Warnings, for our own targets only, never for the code that uses them.
# They become errors with ONDULIX_WERROR, which CI sets; a user's or a
# packager's build warns and goes on.
add_library(ondulix_warnings INTERFACE)
target_compile_options(ondulix_warnings INTERFACE -Wall -Wextra $<$<BOOL:${ONDULIX_WERROR}>:-Werror>)
# GCC 12 at -O3 reports overlapping copies inside std::string's operator+
# ("." + name) that cannot happen (GCC bugs 105329 and 105651, fixed in 13).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(ondulix_warnings INTERFACE -Wno-restrict)
endif()
add_library(ondulix_strict_warnings INTERFACE)
target_compile_options(ondulix_strict_warnings INTERFACE -Wconversion -Wsign-conversion -Wshadow)

if(ONDULIX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(ONDULIX_THREAD_SANITIZE)
  if(ONDULIX_SANITIZE)
    message(FATAL_ERROR "ONDULIX_THREAD_SANITIZE and ONDULIX_SANITIZE cannot be combined")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(ONDULIX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ONDULIX_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Coverage for libFuzzer in all our code; only the fuzz targets link its main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Production code: the libraries and programs that users run.
function(ondulix_production_target target)
  target_link_libraries(${target} PRIVATE ondulix_warnings ondulix_strict_warnings)
endfunction()

# Tests, benchmarks and fuzz targets.
function(ondulix_support_target target)
  target_link_libraries(${target} PRIVATE ondulix_warnings)
endfunction()
