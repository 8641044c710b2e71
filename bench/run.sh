#!/usr/bin/env bash
# Measures grelha on large generated grillages and prints one table, every
# figure from this one run: the size of the system, the band reduction in
# the literal loop order against the program's own loops and LAPACK's
# dpbtrf (same band, one core), the whole run of grelha on the data file
# (wall time, peak resident memory) and its listing.
#
#   bench/run.sh                 sizes 30 60 100 150, build in ../build-bench
#   SIZES="30 60" bench/run.sh   other sizes (N x N nodes)
#   BUILD_DIR=... NO_BUILD=1 CPU=3 RUNS=3 bench/run.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build_dir=${BUILD_DIR:-$(dirname "$source_dir")/build-bench}
sizes=${SIZES:-"30 60 100 150"}
cpu=${CPU:-2}
runs=${RUNS:-3}

if [[ -z "${NO_BUILD:-}" ]]; then
  cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build_dir" --target grelha grelha_bench grelha_phase_times -j8 >/dev/null
fi
grelha=$build_dir/grelha
bench=$build_dir/bench/grelha_bench
phase_times=$build_dir/bench/grelha_phase_times
for exe in "$grelha" "$bench" "$phase_times"; do
  [[ -x "$exe" ]] || { echo "missing $exe (is Google Benchmark installed?)" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "needs GNU time: apt-get install time" >&2; exit 1; }

# One core for everything, so that no figure profits from a second one.
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "$cpu"); fi

work=$(mktemp -d "${TMPDIR:-/tmp}/grelha-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

files=()
for n in $sizes; do files+=("$(python3 "$here/generate_grid.py" "$n" "$n")"); done

echo "kernels: ${files[*]}" >&2
"${pin[@]}" "$bench" --benchmark_format=json --benchmark_out=bench.json \
  --benchmark_out_format=json "${files[@]}" >/dev/null

: >runs.txt
for f in "${files[@]}"; do
  echo "whole runs: $f" >&2
  listing=${f%%.*}.L
  for ((r = 0; r < runs; r++)); do
    # The four answers: data file, listing to the file, consistency reports,
    # diagram options kept.
    printf '%s\n\nS\nN\n' "$f" >answers.txt
    "${pin[@]}" /usr/bin/time -f "%e %M" -o time.txt "$grelha" <answers.txt >console.txt
    read -r wall rss_kb <time.txt
    lines=$(wc -l <"$listing")
    bytes=$(wc -c <"$listing")
    echo "run $f $wall $rss_kb $lines $bytes" >>runs.txt
  done
  echo "phases $f $("${pin[@]}" "$phase_times" "$f" S)" >>runs.txt
done

cores=$(nproc)
model=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')
python3 - "$cores" "$model" <<'EOF'
import json, sys

cores, model = sys.argv[1], sys.argv[2]
bench = json.load(open("bench.json"))
kernels = {}
for b in bench["benchmarks"]:
    parts = b["name"].split("/")
    # The kernels are reported as the fastest of their repetitions.
    if len(parts) < 3 or b.get("aggregate_name") != "min":
        continue
    kind, variant, data = parts[0], parts[1], parts[2]
    seconds = b["real_time"] / {"ms": 1e3, "us": 1e6, "ns": 1e9, "s": 1}[b["time_unit"]]
    kernels.setdefault(data, {})[kind + "/" + variant] = (seconds, b)
writer = {b["name"]: b["lines_per_second"] for b in bench["benchmarks"]
          if b["name"].startswith("listing/")}

runs, phases = {}, {}
for line in open("runs.txt"):
    f = line.split()
    if f[0] == "run":
        runs.setdefault(f[1], []).append((float(f[2]), int(f[3]), int(f[4]), int(f[5])))
    else:
        phases[f[1]] = json.loads(line.split(" ", 2)[2])

head = ("| N | equations | band | band MB | literal s | fast s | literal/fast | same bits "
        "| dpbtrf s | literal/dpbtrf | whole run s | run/fast | peak RSS MB | RSS limit MB "
        "| listing lines | listing MB | lines/s |")
print(f"Machine: {model}, {cores} cores; every figure on one core (taskset), one run of bench/run.sh.")
print()
print(head)
print("|" + "---|" * (head.count("|") - 1))
for data, k in kernels.items():
    n = data.split("X")[0][1:]
    lit, lit_b = k["reduce/literal_columns"]
    fast, fast_b = k["reduce/fast"]
    same = fast_b["identical"] == 1 and k["reduce/literal_rows"][1]["identical"] == 1
    eq, bw, band = int(lit_b["equations"]), int(lit_b["band_width"]), lit_b["band_bytes"]
    if "reduce/dpbtrf" in k:
        dp = k["reduce/dpbtrf"][0]
        dp_text, dp_ratio = f"{dp:.3f}", f"{lit / dp:.2f}"
    else:
        dp_text = dp_ratio = "n/a"
    r = runs[data]
    wall = min(x[0] for x in r)
    rss = max(x[1] for x in r) / 1024
    lines, size = r[0][2], r[0][3]
    p = phases[data]
    listing_time = p["geometry_s"] + p["loading_s"] + p["results_s"]
    limit = 1.25 * band / 2**20 + 50
    print(f"| {n}x{n} | {eq} | {bw} | {band / 2**20:.1f} | {lit:.3f} | {fast:.3f} "
          f"| {lit / fast:.2f} | {'yes' if same else 'NO'} | {dp_text} | {dp_ratio} "
          f"| {wall:.2f} | {wall / fast:.2f} | {rss:.1f} | {limit:.1f} "
          f"| {lines} | {size / 2**20:.1f} | {lines / listing_time / 1e6:.2f} M |")
print()
print("Layout writer alone: displacement lines "
      f"{writer.get('listing/displacement_lines', 0) / 1e6:.2f} M/s, "
      f"end-force lines {writer.get('listing/end_force_lines', 0) / 1e6:.2f} M/s.")
print()
print("Phases of one run (grelha_phase_times, consistency reports on), seconds:")
for data, p in phases.items():
    print(f"  {data}: geometry {p['geometry_s']:.3f}, loading {p['loading_s']:.3f}, "
          f"solution {p['solution_s']:.3f}, results {p['results_s']:.3f}")
for data, k in kernels.items():
    lit = k["reduce/literal_columns"][0]
    rows = k["reduce/literal_rows"][0]
    fast = k["reduce/fast"][0]
    dp = k.get("reduce/dpbtrf", (0,))[0]
    print(f"  {data}: literal loop on the row-after-row band {rows:.3f} s "
          f"({rows / fast:.2f} x the fast loops); fast / dpbtrf "
          + (f"{fast / dp:.2f}" if dp else "n/a"))
for data, k in kernels.items():
    sl = k.get("solve/literal", (0,))[0]
    sf, sb = k.get("solve/fast", (0, {}))
    print(f"  {data}: one load case, forward + backward: literal {sl * 1e3:.1f} ms, "
          f"fast {sf * 1e3:.1f} ms, same bits {'yes' if sb.get('identical') == 1 else 'NO'}")
EOF
