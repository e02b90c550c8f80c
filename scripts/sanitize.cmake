# Initial cache of the sanitizer build (scripts/sanitize).
set(VELMORA_SANITIZER_FLAGS "-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer")
set(CMAKE_CXX_FLAGS "${VELMORA_SANITIZER_FLAGS}" CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS "-fsanitize=address,undefined" CACHE STRING "")
set(CMAKE_SHARED_LINKER_FLAGS "-fsanitize=address,undefined" CACHE STRING "")
# The benchmarks measure speed, which means nothing under the sanitizers.
set(CMAKE_DISABLE_FIND_PACKAGE_benchmark ON CACHE BOOL "")
# Everything runs several times slower under the sanitizers.
set(VELMORA_TEST_TIMEOUT 1500 CACHE STRING "")
# Its executable needs the sanitizers' libraries, which no package of the
# program depends on: the package check is for the release build.
set(VELMORA_PACKAGE_CHECK OFF CACHE BOOL "")
