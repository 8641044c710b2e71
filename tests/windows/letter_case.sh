#!/usr/bin/env bash
# The Windows executables under Wine, on names that Windows compares
# without their letter case: a run of viga3.dat after one of VIGA3.DAT is
# a run of the same data file (no word of replacing another model's side
# files), and grelha-svg.exe takes either spelling for the manifest's data
# file; two data files whose listings share a name are still told apart
# (the second stops with status 2 and one line), and so are two models
# with a case of the same name (the warning stays).
#
#   tests/windows/letter_case.sh WINDOWS_BIN_DIR WORK_DIR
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
bin=$(cd "$1" && pwd)
for program in grelha grelha-svg; do
  [ -f "$bin/$program.exe" ] || { echo "$0: $bin/$program.exe: no such executable" >&2; exit 2; }
done
mkdir -p "$2" && work=$(cd "$2" && pwd) || exit 2

# shellcheck source=tests/windows/wine_env.sh
. "$here/wine_env.sh"
wine_setup "${GRELHA_WINEPREFIX:-$work/wineprefix}" "$bin/grelha.exe" || exit 77

faults=0
fault() {
  echo "FAULT: $1"
  faults=$((faults + 1))
}

# run DIR PROGRAM ARGS...: the Windows PROGRAM in DIR; sets $status and
# $errors (its standard error).
run() {
  local dir=$1 program=$2
  shift 2
  (cd "$dir" && "$wine" "$bin/$program.exe" "$@" < /dev/null > ../stdout 2> ../stderr)
  status=$?
  errors=$(cat "$dir/../stderr")
}

# expect WHAT STATUS ERRORS: the last run's status and standard error.
expect() {
  [ "$status" -eq "$2" ] || fault "$1: status $status, not $2 ($errors)"
  [ "$errors" = "$3" ] || fault "$1: standard error '$errors', not '$3'"
}

fresh() {
  rm -rf "$work/$1" && mkdir -p "$work/$1/run"
  echo "$work/$1/run"
}

# One data file typed in two letter cases.
d=$(fresh same)
cp "$source_dir/examples/VIGA3.DAT" "$d/"
run "$d" grelha VIGA3.DAT
expect "grelha VIGA3.DAT" 0 ""
run "$d" grelha viga3.dat
expect "grelha viga3.dat after VIGA3.DAT" 0 ""
run "$d" grelha-svg VIGA3.DAT --html
expect "grelha-svg VIGA3.DAT --html after a run of viga3.dat" 0 ""
run "$d" grelha-svg viga3.dat --out pictures
expect "grelha-svg viga3.dat" 0 ""

# Two data files whose listing is one: the second is turned away.
d=$(fresh listing)
cp "$source_dir/examples/VIGA3.DAT" "$d/tabuleiro_v1.dat"
cp "$source_dir/examples/VIGA3.DAT" "$d/TABULEIRO_V2.DAT"
run "$d" grelha tabuleiro_v1.dat
expect "grelha tabuleiro_v1.dat" 0 ""
before=$(cd "$d" && sha256sum -- * | sort)
run "$d" grelha TABULEIRO_V2.DAT
expect "grelha TABULEIRO_V2.DAT after tabuleiro_v1.dat" 2 \
  "grelha: TABULEIR.L and tabuleir.MAN: the listing and the manifest of the run of tabuleiro_v1.dat; run TABULEIRO_V2.DAT in another folder to keep them, or replace them with grelha --replace TABULEIRO_V2.DAT"
[ "$(cd "$d" && sha256sum -- * | sort)" = "$before" ] || fault "the refused run changed the folder"

# Two models with a case of the same name: the warning stays.
d=$(fresh models)
cp "$source_dir/examples/VIGA3.DAT" "$d/VIGA3.DAT"
cp "$source_dir/examples/VIGA3.DAT" "$d/outro.dat"
run "$d" grelha VIGA3.DAT
run "$d" grelha outro.dat
case $errors in
  "grelha: this run replaces "*", side files of the run of VIGA3.DAT (VIGA3.MAN)"*) ;;
  *) fault "grelha outro.dat after VIGA3.DAT: standard error '$errors'" ;;
esac

if [ $faults -gt 0 ]; then
  echo "$faults fault(s)"
  exit 1
fi
echo "letter case under Wine: as on Windows"
