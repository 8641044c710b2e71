#!/usr/bin/env bash
# Times grelha-envelope's code traffic loads as a whole process: the bridge
# deck example with TB-450, LM1 and HL-93 together (codes_ponte.env), and
# LM1 on a 10 m carriageway across the generated 30 x 30 grid
# (codes_grid.env).  Fastest, median and slowest of RUNS runs (farm-bench).
#
#   bench/codes.sh            build in ../build-bench (Release)
#   BUILD_DIR=... NO_BUILD=1 RUNS=5 bench/codes.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build_dir=${BUILD_DIR:-$(dirname "$source_dir")/build-bench}
runs=${RUNS:-5}
if [[ -z "${NO_BUILD:-}" ]]; then
  cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build_dir" --target grelha-envelope -j6 >/dev/null
fi
command -v farm-bench >/dev/null || { echo "needs farm-bench" >&2; exit 1; }
tool=$build_dir/grelha-envelope

work=$(mktemp -d "${TMPDIR:-/tmp}/grelha-codes-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$source_dir/examples/PONTE.DAT" .
python3 "$here/generate_grid.py" 30 30 G30X30.DAT >/dev/null

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for pair in "PONTE.DAT codes_ponte.env" "G30X30.DAT codes_grid.env"; do
  set -- $pair
  echo "$1 with $2:"
  farm-bench -n "$runs" --timeout 600 -- "$tool" "$1" "$here/$2" --out out | grep -E 'wall|peak'
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
