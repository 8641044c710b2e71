#!/usr/bin/env bash
# Fuzz smoke test: builds the libFuzzer targets of tests/fuzz with clang++,
# AddressSanitizer and UBSan, and runs each for a short while from the
# seeds in tests/cases and examples.  Fails on the first crash, leak, hang
# or broken property, leaving the input that did it in the build directory
# (keep it in tests/cases as crash_record_*, crash_run_*, crash_envelope_*,
# crash_side_* or crash_deck_* once fixed).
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
cmake --build "$build" -j"$jobs" --target envelope_file_fuzzer side_files_fuzzer deck_file_fuzzer grelha

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Seeds of the side files fuzzer: what runs of the examples leave, each
# file behind the byte that names its kind (side_files_check.h).
side_seeds="$work/side_seeds"
mkdir -p "$side_seeds" "$work/runs"
cp "$root"/examples/*.DAT "$work/runs/"
for data in "$work"/runs/*.DAT; do
  (cd "$work/runs" && printf '%s\n\nN\nN\n' "$(basename "$data")" | "$build/grelha" >/dev/null 2>&1) || true
done
for f in "$work"/runs/*; do
  case "$f" in
    *.REA) kinds=0 ;; *.PLO) kinds=1 ;; *.L) kinds=2 ;; *.MAN) kinds="3 4" ;; *) continue ;;
  esac
  for k in $kinds; do printf "\\x0$k" | cat - "$f" >"$side_seeds/$k-$(basename "$f")"; done
done
seeds_of() {
  case "$1" in
    side_files_fuzzer) echo "$side_seeds" ;;
    *) echo "$root/tests/cases $root/examples" ;;
  esac
}
status=0
for target in record_fuzzer run_fuzzer envelope_file_fuzzer side_files_fuzzer deck_file_fuzzer; do
  mkdir -p "$work/$target"
  log="$build/$target.log"
  echo "== $target: ${seconds}s"
  max_len=4096
  [ "$target" = side_files_fuzzer ] && max_len=65536
  # shellcheck disable=SC2046
  if "$build/tests/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=20 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/$target-" \
      "$work/$target" $(seeds_of "$target") >"$log" 2>&1; then
    grep -a -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
  else
    status=1
    echo "$target failed; its log is $log:"
    grep -a -E 'fuzzer: |ERROR|SUMMARY|Test unit written' "$log" | head -20 || true
  fi
done
exit "$status"
