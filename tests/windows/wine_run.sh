#!/usr/bin/env bash
# Runs a Windows executable under Wine with the prefix of its build tree:
# the emulator CMake gives the tests of the Windows build.
#   tests/windows/wine_run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
# Exit status: the program's, or 77 (the test is skipped) without Wine.
# The program's output goes through files: Wine's helper processes, which
# outlive the program by the server's half minute, would otherwise hold
# the caller's pipe open that long.
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/windows/wine_env.sh
. "$here/wine_env.sh"
prefix=$1
shift
wine_prepare "$prefix" || exit 77
out=$(mktemp) && err=$(mktemp) || exit 1
"$wine" "$@" > "$out" 2> "$err"
status=$?
cat "$out"
cat "$err" >&2
rm -f "$out" "$err"
exit $status
