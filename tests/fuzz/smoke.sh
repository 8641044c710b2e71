#!/usr/bin/env bash
# Fuzz smoke test: builds the libFuzzer targets of tests/fuzz with clang++,
# AddressSanitizer and UBSan, and runs each for a short while from the
# seeds in tests/cases and examples.  Fails on the first crash, leak, hang
# or broken property, leaving the input that did it in the build directory
# (keep it in tests/cases as crash_record_* or crash_run_* once fixed).
#
#   tests/fuzz/smoke.sh [seconds per target, default 30] [build directory]
#
# Needs clang++ and libFuzzer (Debian: clang, libclang-rt-14-dev).
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-30}"
build="${2:-$root/build-fuzz}"
jobs="${JOBS:-$(nproc)}"

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGRELHA_FUZZ=ON -DGRELHA_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs" --target record_fuzzer run_fuzzer

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
for target in record_fuzzer run_fuzzer; do
  mkdir -p "$work/$target"
  log="$build/$target.log"
  echo "== $target: ${seconds}s"
  if "$build/tests/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=20 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/$target-" \
      "$work/$target" "$root/tests/cases" "$root/examples" >"$log" 2>&1; then
    grep -a -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
  else
    status=1
    echo "$target failed; its log is $log:"
    grep -a -E 'fuzzer: |ERROR|SUMMARY|Test unit written' "$log" | head -20 || true
  fi
done
exit "$status"
