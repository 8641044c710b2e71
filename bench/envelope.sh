#!/usr/bin/env bash
# Times grelha-envelope as a whole process: 6 wheels over 200 positions on
# the bridge deck example and on the generated 30 x 30 grid (one grelha run
# of 200 extra load cases each, the side files read back, the outputs
# written); then grelha alone on the data file the tool generated, as the
# tool runs it (diagram options annulled) and with the diagram of every bar
# requested instead.  Fastest and median of RUNS runs, by GNU time.
#
#   bench/envelope.sh            build in ../build-bench (Release)
#   BUILD_DIR=... NO_BUILD=1 RUNS=5 bench/envelope.sh
#   bench/envelope.sh --csv      arguments are passed on to every run of
#                                grelha-envelope (its options)
set -euo pipefail
tool_options=("$@")

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build_dir=${BUILD_DIR:-$(dirname "$source_dir")/build-bench}
runs=${RUNS:-5}
if [[ -z "${NO_BUILD:-}" ]]; then
  cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build_dir" --target grelha grelha-envelope -j6 >/dev/null
fi
[[ -x /usr/bin/time ]] || { echo "needs GNU time: apt-get install time" >&2; exit 1; }
grelha=$build_dir/grelha

work=$(mktemp -d "${TMPDIR:-/tmp}/grelha-envelope-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$source_dir/examples/PONTE.DAT" .
python3 "$here/generate_grid.py" 30 30 G30X30.DAT >/dev/null
# A stand-in for grelha that keeps a copy of the data file it is given.
cat >keep.sh <<KEEP
#!/bin/sh
cp ENVELOPE.DAT "$work/GEN.DAT"
exec "$grelha"
KEEP
chmod +x keep.sh

# "label" then the command: the fastest and median wall time of runs runs.
time_runs() {
  local label=$1
  shift
  : >times.txt
  for ((r = 0; r < runs; r++)); do
    /usr/bin/time -f "%e %U %S %M" -a -o times.txt "$@" >/dev/null 2>notes.txt ||
      { cat notes.txt >&2; exit 1; }
  done
  sort -n times.txt | awk -v label="$label" -v n="$runs" '
    { wall[NR] = $1; user[NR] = $2; sys[NR] = $3; rss[NR] = $4 }
    END { m = int((n + 1) / 2)
          printf "  %s: wall %.2f s fastest, %.2f s median (user %.2f, sys %.2f), peak RSS %.1f MB\n",
                 label, wall[1], wall[m], user[m], sys[m], rss[m] / 1024 }'
}

for pair in "PONTE.DAT envelope_ponte.env" "G30X30.DAT envelope_grid.env"; do
  set -- $pair
  echo "$1 with $2:"
  time_runs "grelha-envelope" "$build_dir/grelha-envelope" "${tool_options[@]}" "$1" "$here/$2" \
    --out out
  "$build_dir/grelha-envelope" "${tool_options[@]}" --grelha ./keep.sh "$1" "$here/$2" --out out \
    2>/dev/null
  echo "  tool's listing $(wc -l <out/${2%.env}-envelope.L) lines; data file of the run" \
       "$(grep -c '^FIMC' GEN.DAT) load cases"
  rm -rf out
  # grelha alone on that file: as the tool runs it, then with every bar's
  # diagram requested (column 45-49 of the BARG records, column 25-29 of BAR).
  printf 'GEN.DAT\n\nS\nS\n' >annulled.txt
  time_runs "grelha alone, diagrams annulled" sh -c "exec '$grelha' <annulled.txt"
  echo "  its listing $(($(wc -c <GEN.L) / 1048576)) MB"
  awk '/^[^ ]/ { section = substr($0, 1, 4) }
       section == "BARG" && /^    / { $0 = sprintf("%-44.44s    1", $0) }
       section == "BAR " && /^    / { $0 = sprintf("%-24.24s    1", $0) }
       { print }' GEN.DAT >GENDIAG.DAT
  printf 'GENDIAG.DAT\n\nS\nN\n' >diagrams.txt
  time_runs "grelha alone, every bar's diagram" sh -c "exec '$grelha' <diagrams.txt"
  echo "  its listing $(($(wc -c <GENDIAG.L) / 1048576)) MB"
done
