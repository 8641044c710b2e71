#!/usr/bin/env bash
# The whole test suite once more, built with AddressSanitizer and UBSan
# (g++, any error fatal, every warning an error), in a build directory of
# its own.
#
#   tests/sanitize.sh [build directory, default build-sanitize]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-sanitize}"
jobs="${JOBS:-$(nproc)}"

# -O1 keeps both the build and the tests quick; g++ 12 with the sanitizers
# gives false "may be used uninitialized" warnings inside std::regex at
# higher levels, so that one warning is not made an error here.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DGRELHA_SANITIZE=ON -DGRELHA_WERROR=ON \
  -DCMAKE_CXX_FLAGS="-O1 -Wno-error=maybe-uninitialized" >/dev/null
cmake --build "$build" -j"$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
ctest --test-dir "$build" --output-on-failure -j"$jobs"
