#!/usr/bin/env bash
# Measures the report page of a large grid: the time grelha-svg takes to
# write it, its size, and the time headless Chromium takes to load it (from
# the start of a page that holds it in a frame to the frame's load event,
# its parsing and layout included), fastest and median of RUNS loads.
#
#   bench/report_load.sh                 100 x 100 nodes, build in ../build-bench
#   SIZES="30 100" RUNS=5 bench/report_load.sh
#   BUILD_DIR=... NO_BUILD=1 bench/report_load.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build_dir=${BUILD_DIR:-$(dirname "$source_dir")/build-bench}
sizes=${SIZES:-"100"}
runs=${RUNS:-5}

if [[ -z "${NO_BUILD:-}" ]]; then
  cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build_dir" --target grelha grelha-svg -j6 >/dev/null
fi
command -v chromium >/dev/null || { echo "needs chromium: apt-get install chromium" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "needs GNU time: apt-get install time" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/grelha-report.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
sandbox=()
if [[ $(id -u) -eq 0 ]]; then sandbox=(--no-sandbox); fi

echo "| grid | bars | cases | grelha-svg --html s | page MB | load ms (fastest) | load ms (median) |"
echo "|---|---|---|---|---|---|---|"
for n in $sizes; do
  data=$(python3 "$here/generate_grid.py" "$n" "$n")
  name=${data%.*}
  printf '%s\n\nN\nN\n' "$data" | "$build_dir/grelha" >/dev/null
  /usr/bin/time -f "%e" -o svg-time.txt "$build_dir/grelha-svg" "$data" --html --units kN,m
  cat >frame.html <<EOT
<!DOCTYPE html><html><body><iframe src="$name.html"
 onload="console.log('report loaded after ' + performance.now().toFixed(0) + ' ms')"></iframe></body></html>
EOT
  loads=()
  for ((r = 0; r < runs; r++)); do
    rm -rf profile
    ms=$(chromium --headless --disable-gpu --disable-quic --no-first-run \
      --disable-background-networking --disable-component-update --disable-sync \
      --user-data-dir="$work/profile" "${sandbox[@]}" --enable-logging=stderr --v=0 \
      --dump-dom "file://$work/frame.html" 2>&1 >/dev/null |
      sed -n 's/.*report loaded after \([0-9]*\) ms.*/\1/p')
    loads+=("$ms")
  done
  sorted=$(printf '%s\n' "${loads[@]}" | sort -n)
  fastest=$(echo "$sorted" | head -1)
  median=$(echo "$sorted" | sed -n "$(((runs + 1) / 2))p")
  size=$(stat -c %s "$name.html")
  bars=$((n * (n - 1) * 2))
  megabytes=$(awk -v s="$size" 'BEGIN { printf "%.1f", s / 1048576 }')
  echo "| ${n}x${n} | $bars | 3 | $(cat svg-time.txt) | $megabytes | $fastest | $median |"
done
