#!/usr/bin/env bash
# The Windows grelha.exe under Wine, between processes: a run waiting at
# its second question holds the directory, so a second run there is turned
# away with one line and status 2 and touches nothing; a run killed
# outright leaves its lock file behind, and the next run takes it and ends
# normally; Ctrl+C (Wine passes SIGINT on as the console's Ctrl+C event)
# removes the run's temporaries and lock file, keeps the earlier listing
# byte for byte and ends with Windows' status for it (0xC000013A, of which
# a POSIX parent sees the low byte, 58).
#
#   tests/windows/lock_and_interrupt.sh WINDOWS_BIN_DIR WORK_DIR
#
# Exit status: 0 as described, 1 otherwise (each fault named), 2 a wrong
# call, 77 Wine cannot run the Windows executables here (skipped).
set -u

if [ $# -ne 2 ]; then
  echo "usage: $0 WINDOWS_BIN_DIR WORK_DIR" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
exe=$(cd "$1" && pwd)/grelha.exe
[ -f "$exe" ] || { echo "$0: $exe: no such executable" >&2; exit 2; }
mkdir -p "$2" && work=$(cd "$2" && pwd) || exit 2

# shellcheck source=tests/windows/wine_env.sh
. "$here/wine_env.sh"
wine_setup "${GRELHA_WINEPREFIX:-$work/wineprefix}" "$exe" || exit 77

faults=0
fault() {
  echo "FAULT: $1"
  faults=$((faults + 1))
}

# within_ten_seconds COMMAND...: true once COMMAND is, tried every tenth
# of a second for ten seconds.
within_ten_seconds() {
  local i
  for i in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# names_in DIR: the names in DIR on one line, each followed by a blank;
# listed DIR NAMES: DIR holds NAMES and nothing else.
names_in() { (cd "$1" && ls | tr '\n' ' '); }
listed() { [ "$(names_in "$1")" = "$2" ]; }

# start_held DIR ANSWERS: grelha.exe in DIR reading ANSWERS from a FIFO
# kept open on descriptor 7, so that it waits at the next question; waits
# until its lock file exists and sets $held to its process (Wine's loader
# becomes the Windows program under the same process number).
start_held() {
  local dir=$1 answers=$2
  rm -f "$dir/../in" && mkfifo "$dir/../in"
  (cd "$dir" && exec "$wine" "$exe" < ../in > ../held.stdout 2> ../held.stderr) &
  held=$!
  exec 7> "$dir/../in"
  # shellcheck disable=SC2059
  printf "$answers" >&7
  within_ten_seconds test -f "$dir/GRELHA.LCK" || fault "the held run in $dir made no lock file"
  sleep 0.5  # past the staging of the listing, once its answer is read
}

fresh() {
  rm -rf "$work/$1" && mkdir -p "$work/$1/run" && cp "$source_dir/examples/PONTE.DAT" "$work/$1/run/"
  echo "$work/$1/run"
}

# A second run turned away; then the holder killed; then a run that ends
# normally.
dir=$(fresh lock)
start_held "$dir" 'PONTE.DAT\n'
(cd "$dir" && "$wine" "$exe" PONTE.DAT > ../second.stdout 2> ../second.stderr)
status=$?
[ $status = 2 ] || fault "a second run in a held directory ended with $status, not 2"
grep -q '^grelha: .*: another grelha run (process [0-9]*) is using this directory; run one analysis per directory at a time$' \
  "$dir/../second.stderr" || fault "the second run said: $(cat "$dir/../second.stderr")"
listed "$dir" "GRELHA.LCK PONTE.DAT " ||
  fault "beside the held run: $(names_in "$dir")"
kill -9 "$held" 2> /dev/null || fault "no held grelha.exe to kill"
wait "$held" 2> /dev/null
exec 7>&-
[ -f "$dir/GRELHA.LCK" ] || fault "the killed run left no lock file (the test proves less)"
(cd "$dir" && "$wine" "$exe" PONTE.DAT > ../next.stdout 2> ../next.stderr)
status=$?
[ $status = 0 ] || fault "the run after a killed one ended with $status: $(cat "$dir/../next.stderr")"
[ -f "$dir/PONTE.L" ] && [ -f "$dir/PESO.REA" ] && [ ! -f "$dir/GRELHA.LCK" ] ||
  fault "after the run that followed a killed one: $(names_in "$dir")"

# Ctrl+C at the third question, with the listing staged.
dir=$(fresh interrupt)
printf 'earlier listing\r\n' > "$dir/PONTE.L"
start_held "$dir" 'PONTE.DAT\n\n'
ls "$dir" | grep -q '^PONTE.L.grelha-' || fault "no staged listing to remove (the test proves less)"
kill -INT "$held" 2> /dev/null || fault "no held grelha.exe to interrupt"
wait "$held"
status=$?
exec 7>&-
[ $status = 58 ] || fault "an interrupted run ended with $status, not 58 (0xC000013A)"
# The handler deletes the staged listing and the lock file while the
# program still holds them open, so Windows removes them as the ended
# process's handles are closed.  Under Wine that closing is done by
# wineserver after the loader's process has gone, which its parent may see
# first (seen on a loaded two-core machine): give it ten seconds.
within_ten_seconds listed "$dir" "PONTE.DAT PONTE.L " ||
  fault "an interrupted run left: $(names_in "$dir")"
[ "$(cat "$dir/PONTE.L")" = $'earlier listing\r' ] || fault "an interrupted run changed the earlier listing"

if [ $faults -eq 0 ]; then
  echo "lock_and_interrupt.sh: a second run refused, a killed run's lock taken, Ctrl+C cleaned up"
fi
[ $faults -eq 0 ]
