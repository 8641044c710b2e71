#!/usr/bin/env bash
# Times grelha-envelope as a whole process: the vehicles of envelope_*.env
# on the bridge deck example and on the generated 30 x 30 and 100 x 100
# grids (the two grids' lanes also without their uniform loads), and the
# code traffic loads of codes_*.env (ONLY=codes: those alone; a BASE from
# before shaped carriageways cannot read codes_*_taper.env); with
# BASE=path/to/another/grelha-envelope (another build of this tool: the
# trunk's, say) every input is timed against it in the same run, pair by
# pair (farm-bench --vs); with OLD=path/to/an/older/grelha-envelope (and
# OLD_GRELHA, the grelha it runs: the tool that ran grelha once per
# position) the inputs it can run likewise.  Fastest and median of RUNS
# runs, and the peak memory.
#
#   bench/envelope.sh            build in ../build-bench (Release)
#   BUILD_DIR=... NO_BUILD=1 RUNS=5 BASE=... bench/envelope.sh
#   BUILD_DIR=... NO_BUILD=1 RUNS=5 OLD=... OLD_GRELHA=... bench/envelope.sh
#   bench/envelope.sh --csv-comma  arguments are passed on to every run of
#                                  grelha-envelope (its options)
set -euo pipefail
tool_options=("$@")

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

work=$(mktemp -d "${TMPDIR:-/tmp}/grelha-envelope-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$source_dir/examples/PONTE.DAT" .
python3 "$here/generate_grid.py" 30 30 G30X30.DAT >/dev/null
python3 "$here/generate_grid.py" 100 100 G100.DAT >/dev/null
for f in envelope_ponte envelope_grid envelope_grid_1000 envelope_grid_width envelope_grid_100 \
         codes_ponte codes_grid codes_ponte_taper codes_grid_taper; do
  cp "$here/$f.env" .
done
# The two grids' lanes with their six wheels alone.
grep -v '^UNIFORM' envelope_grid_1000.env >envelope_grid_1000_wheels.env
grep -v '^UNIFORM' envelope_grid_100.env >envelope_grid_100_wheels.env

# ONLY=codes times the code traffic loads' inputs alone.
pairs=("PONTE.DAT envelope_ponte.env" "G30X30.DAT envelope_grid.env"
       "G30X30.DAT envelope_grid_1000_wheels.env" "G30X30.DAT envelope_grid_1000.env"
       "G30X30.DAT envelope_grid_width.env" "G100.DAT envelope_grid_100_wheels.env"
       "G100.DAT envelope_grid_100.env" "PONTE.DAT codes_ponte.env" "G30X30.DAT codes_grid.env"
       "PONTE.DAT codes_ponte_taper.env" "G30X30.DAT codes_grid_taper.env")
[[ "${ONLY:-}" == codes ]] && pairs=("PONTE.DAT codes_ponte.env" "G30X30.DAT codes_grid.env"
                                     "PONTE.DAT codes_ponte_taper.env"
                                     "G30X30.DAT codes_grid_taper.env")
for pair in "${pairs[@]}"; do
  set -- $pair
  echo "$1 with $2:"
  if [[ -n "${BASE:-}" ]]; then
    farm-bench -n "$runs" --timeout 1800 \
      --vs "$BASE ${tool_options[*]} $1 $2 --out base" \
      -- "$tool" "${tool_options[@]}" "$1" "$2" --out new | grep -E 'wall|peak|A/B'
  elif [[ -n "${OLD:-}" && "$2" != *width* && "$2" != codes_* && "$1" != G100.DAT ]]; then
    farm-bench -n "$runs" --timeout 900 \
      --vs "$OLD --grelha ${OLD_GRELHA:-grelha} $1 $2 --out old" \
      -- "$tool" "${tool_options[@]}" "$1" "$2" --out new | grep -E 'wall|peak|A/B'
  else
    farm-bench -n "$runs" --timeout 900 -- "$tool" "${tool_options[@]}" "$1" "$2" \
      --out new | grep -E 'wall|peak'
  fi
done
