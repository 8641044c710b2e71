#!/usr/bin/env bash
# The manual pages of doc/ as man renders them (man -l): without a warning
# of groff's, each naming its program, and each naming every option that
# the program's --help lists, so that a new option cannot be left out of
# its page.
#
#   tests/man_pages_test.sh BUILD_DIR
#
# Exit status: 0 as described, 1 otherwise (each fault named), 2 a wrong
# call, 77 no man on this machine (skipped: apt-get install man-db).
set -u

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
build=$(cd "$1" && pwd) || exit 2
if ! command -v man > /dev/null; then
  echo "SKIPPED: no man on this machine (apt-get install man-db): the manual pages were not rendered"
  exit 77
fi

faults=0
fault() {
  echo "FAULT: $1"
  faults=$((faults + 1))
}

for program in grelha grelha-svg grelha-envelope grelha-deck; do
  page=$source_dir/doc/$program.1
  [ -f "$page" ] || { fault "$program: no manual page doc/$program.1"; continue; }
  # Wide enough that no option is broken over two lines; plain characters.
  text=$(MANWIDTH=1000 man -E ascii --warnings -l "$page" 2> "$build/man-$program.err")
  [ -s "$build/man-$program.err" ] &&
    fault "$program: man warns: $(head -c 500 "$build/man-$program.err")"
  grep -q "^ *$program - " <<< "$text" || fault "$program: the NAME section does not name it"
  grep -q "^SYNOPSIS" <<< "$text" || fault "$program: no SYNOPSIS"
  grep -q "^EXIT STATUS" <<< "$text" || fault "$program: no EXIT STATUS"
  options=$("$build/$program" --help | sed -n 's/^  \(-[-a-zA-Z]*\)[ ,].*/\1/p; s/^  \(--\)  .*/\1/p')
  [ -n "$options" ] || fault "$program: --help lists no option"
  for option in $options; do
    [ "$option" = "--" ] && continue
    grep -qe "^ *$option\b" <<< "$text" || grep -qe "^ *-h, $option\b" <<< "$text" ||
      fault "$program: $option is in --help but not in doc/$program.1"
  done
  echo "man_pages_test: $program.1 renders and names $(wc -w <<< "$options") options"
done

[ $faults -eq 0 ] || { echo "$faults fault(s)"; exit 1; }
