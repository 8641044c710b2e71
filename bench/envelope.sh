#!/usr/bin/env bash
# Times grelha-envelope as a whole process: 6 wheels over 200 positions on
# the bridge deck example and on the generated 30 x 30 grid (one grelha run
# of 200 extra load cases each, the side files read back, the outputs
# written), fastest and median of RUNS runs by GNU time.
#
#   bench/envelope.sh            build in ../build-bench (Release)
#   BUILD_DIR=... NO_BUILD=1 RUNS=5 bench/envelope.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build_dir=${BUILD_DIR:-$(dirname "$source_dir")/build-bench}
runs=${RUNS:-5}
if [[ -z "${NO_BUILD:-}" ]]; then
  cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build_dir" --target grelha grelha-envelope -j6 >/dev/null
fi
[[ -x /usr/bin/time ]] || { echo "needs GNU time: apt-get install time" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/grelha-envelope-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$source_dir/examples/PONTE.DAT" .
python3 "$here/generate_grid.py" 30 30 G30X30.DAT >/dev/null

for pair in "PONTE.DAT envelope_ponte.env" "G30X30.DAT envelope_grid.env"; do
  set -- $pair
  : >times.txt
  for ((r = 0; r < runs; r++)); do
    /usr/bin/time -f "%e %U %S %M" -a -o times.txt \
      "$build_dir/grelha-envelope" "$1" "$here/$2" --out out 2>notes.txt ||
      { cat notes.txt >&2; exit 1; }
  done
  listing=$(wc -l <out/${2%.env}-envelope.L)
  sort -n times.txt | awk -v data="$1" -v n="$runs" -v lines="$listing" '
    { wall[NR] = $1; user[NR] = $2; sys[NR] = $3; rss[NR] = $4 }
    END { m = int((n + 1) / 2)
          printf "%s: wall %.2f s fastest, %.2f s median (user %.2f, sys %.2f), peak RSS %.1f MB, listing %d lines\n",
                 data, wall[1], wall[m], user[m], sys[m], rss[m] / 1024, lines }'
  rm -rf out
done
