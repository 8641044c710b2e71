#!/usr/bin/env bash
# Measures grelha on large generated grillages and prints the tables of
# bench/README.md, every figure from this one run: the size of the system;
# the band reduction in the literal loop order, in the program's own loops
# on each instruction set and on 1, 2, 4, 8 and all the process's CPUs, and
# in LAPACK's dpbtrf (Debian's reference LAPACK over the reference BLAS,
# and OpenBLAS on one thread), all on the same band; the substitutions of
# the three load cases; the whole run of grelha on the data file (wall
# time, peak resident memory) and its listing.
#
#   bench/run.sh                 sizes 30 60 100 150, build in ../build-bench
#   SIZES="30 60" bench/run.sh   other sizes (N x N nodes)
#   BUILD_DIR=... NO_BUILD=1 RUNS=5 bench/run.sh
#
# Needs Google Benchmark (libbenchmark-dev), GNU time, and for dpbtrf
# liblapack-dev and libopenblas-dev (installed here when missing and the
# script runs as root).  The machine should be otherwise idle: the figures
# are the fastest of a few repetitions, but a loaded machine still slows
# the threaded ones most.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build_dir=${BUILD_DIR:-$(dirname "$source_dir")/build-bench}
sizes=${SIZES:-"30 60 100 150"}
runs=${RUNS:-3}
libs=/usr/lib/x86_64-linux-gnu
reference_lapack="$libs/lapack:$libs/blas"
openblas="$libs/openblas-pthread"

if [[ ! -d "$openblas" || ! -d "$libs/lapack" ]]; then
  if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null; then
    echo "installing liblapack-dev and libopenblas-dev" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update >/dev/null && apt-get install -y liblapack-dev libopenblas-dev >/dev/null
  else
    echo "without liblapack-dev and libopenblas-dev the dpbtrf columns stay empty" >&2
  fi
fi

if [[ -z "${NO_BUILD:-}" ]]; then
  cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build_dir" --target grelha grelha_bench grelha_phase_times -j6 >/dev/null
fi
grelha=$build_dir/grelha
bench=$build_dir/bench/grelha_bench
phase_times=$build_dir/bench/grelha_phase_times
for exe in "$grelha" "$bench" "$phase_times"; do
  [[ -x "$exe" ]] || { echo "missing $exe (is Google Benchmark installed?)" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "needs GNU time: apt-get install time" >&2; exit 1; }

# The CPUs this process may use: the program's own default thread count.
all=$(nproc)
threads="1,2,4,8,$all"

load_before=$(cut -d' ' -f1-4 /proc/loadavg)
work=$(mktemp -d "${TMPDIR:-/tmp}/grelha-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

files=()
for n in $sizes; do files+=("$(python3 "$here/generate_grid.py" "$n" "$n")"); done

echo "kernels and reference LAPACK: ${files[*]}" >&2
LD_LIBRARY_PATH=$reference_lapack "$bench" --threads="$threads" --benchmark_format=json \
  --benchmark_out=bench.json --benchmark_out_format=json "${files[@]}" >/dev/null
# OpenBLAS on one thread with its own kernel for this processor: the
# machine's OPENBLAS_CORETYPE and OPENBLAS_L2_SIZE (set on some machines
# for older builds) are left out of its environment, and the figure names
# the kernel it ran.
openblas_dpbtrf() {
  env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE OPENBLAS_NUM_THREADS=1 \
    LD_LIBRARY_PATH=$openblas "$bench" --threads=1 --benchmark_filter='reduce/dpbtrf' \
    --benchmark_repetitions=1 --benchmark_format=json --benchmark_out="$2" \
    --benchmark_out_format=json "$1" >/dev/null
}

: >runs.txt
for f in "${files[@]}"; do
  echo "whole runs and OpenBLAS dpbtrf, interleaved: $f" >&2
  listing=${f%%.*}.L
  # The four answers: data file, listing to the file, consistency reports
  # (N, then S as in the earlier tables), diagram options kept.  Each
  # whole run is followed by one dpbtrf of the same band, so that both
  # see the same machine; the table takes the medians.
  for reports in N S; do
    for ((r = 0; r < runs; r++)); do
      printf '%s\n\n%s\nN\n' "$f" "$reports" >answers.txt
      /usr/bin/time -f "%e %M" -o time.txt "$grelha" <answers.txt >console.txt
      read -r wall rss_kb <time.txt
      lines=$(wc -l <"$listing")
      bytes=$(wc -c <"$listing")
      echo "run $reports $f $wall $rss_kb $lines $bytes" >>runs.txt
      openblas_dpbtrf "$f" "openblas-$f-$reports-$r.json"
    done
  done
  for t in 1 "$all"; do
    echo "phases $f $t $(GRELHA_THREADS=$t "$phase_times" "$f" S)" >>runs.txt
  done
done

model=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')
load_after=$(cut -d' ' -f1-4 /proc/loadavg)
python3 - "$all" "$model" "$(nproc --all)" "$load_before" "$load_after" <<'EOF'
import glob, json, statistics, sys

cpus, model, installed = int(sys.argv[1]), sys.argv[2], sys.argv[3]
load_before, load_after = sys.argv[4], sys.argv[5]
width = {"avx512": "AVX-512, 8 lanes of 8 bytes", "avx2": "AVX2 with FMA, 4 lanes",
         "sse2": "SSE2, 2 lanes, no FMA"}


def load(path):
    kernels = {}
    for b in json.load(open(path))["benchmarks"]:
        parts = b["name"].split("/")
        # The kernels are reported as the fastest of their repetitions.
        if len(parts) < 3 or b.get("aggregate_name") != "min":
            continue
        kind, variant, data = parts[0], parts[1], parts[2]
        seconds = b["real_time"] / {"ms": 1e3, "us": 1e6, "ns": 1e9, "s": 1}[b["time_unit"]]
        kernels.setdefault(data, {})[kind + "/" + variant] = (seconds, b)
    return kernels


bench = json.load(open("bench.json"))
kernels = load("bench.json")
# The interleaved OpenBLAS runs: the median of each data file's, with the
# label (library and kernel) of its first.
openblas = {}
for path in sorted(glob.glob("openblas-*.json")):
    for data, k in load(path).items():
        openblas.setdefault(data, []).append(k["reduce/dpbtrf"])
for data, found in openblas.items():
    found.sort(key=lambda x: x[0])
    openblas[data] = {"reduce/dpbtrf": (statistics.median(x[0] for x in found), found[0][1])}
writer = {b["name"]: b["lines_per_second"] for b in bench["benchmarks"]
          if b["name"].startswith("listing/")}

runs, phases = {}, {}
for line in open("runs.txt"):
    f = line.split()
    if f[0] == "run":
        runs.setdefault((f[1], f[2]), []).append((float(f[3]), int(f[4]), int(f[5]), int(f[6])))
    else:
        phases.setdefault(f[1], {})[int(f[2])] = json.loads(line.split(" ", 3)[3])


def best_kernel(k):
    for name in ("avx512", "avx2", "sse2"):
        if f"reduce/{name}-t1" in k:
            return name


def fmt(v, digits=3):
    return "n/a" if v is None else f"{v:.{digits}f}"


def ratio(a, b):
    return "n/a" if a is None or b is None or b == 0 else f"{a / b:.2f}"


first = next(iter(kernels.values()))
top = best_kernel(first)
print(f"Machine: {model}, {cpus} CPUs for this process ({installed} in the machine); "
      f"one run of bench/run.sh; /proc/loadavg before: {load_before}, after: {load_after}.")
print(f"Reduction kernels: {width[top]} (the widest this processor runs) unless named; "
      "dpbtrf: the reference LAPACK and BLAS, and OpenBLAS on one thread "
      "(OPENBLAS_NUM_THREADS=1); whole runs on the program's default thread count "
      f"(the {cpus} CPUs less those other tasks were running on).")
print()
head = ("| N | equations | band | band MB | literal s | fast 1 thread s | literal/fast "
        "| same bits | dpbtrf reference s | dpbtrf OpenBLAS 1 thread s (median, interleaved) "
        "| fast 1 thread/OpenBLAS "
        f"| fast {cpus} threads s | OpenBLAS/fast {cpus} threads "
        "| whole run s (median) | run/OpenBLAS | whole run with reports s (median) "
        "| peak RSS MB | RSS limit MB | listing lines | listing MB | lines/s |")
print(head)
print("|" + "---|" * (head.count("|") - 1))
for data, k in kernels.items():
    n = data.split("X")[0][1:]
    lit, lit_b = k["reduce/literal_columns"]
    fast1, _ = k[f"reduce/{top}-t1"]
    fast_all = k.get(f"reduce/{top}-t{cpus}", k[f"reduce/{top}-t1"])[0]
    same = all(b["identical"] == 1 for name, (s, b) in k.items()
               if name.startswith("reduce/") and name not in ("reduce/literal_columns", "reduce/dpbtrf"))
    eq, bw, band = int(lit_b["equations"]), int(lit_b["band_width"]), lit_b["band_bytes"]
    ref = k.get("reduce/dpbtrf", (None,))[0]
    ob = openblas.get(data, {}).get("reduce/dpbtrf", (None,))[0]
    quiet, loud = runs[("N", data)], runs[("S", data)]
    wall = statistics.median(x[0] for x in quiet)
    wall_s = statistics.median(x[0] for x in loud)
    rss = max(x[1] for x in quiet + loud) / 1024
    lines, size = loud[0][2], loud[0][3]
    p = phases[data][cpus]
    listing_time = p["geometry_s"] + p["loading_s"] + p["results_s"]
    limit = 1.25 * band / 2**20 + 50
    print(f"| {n}x{n} | {eq} | {bw} | {band / 2**20:.1f} | {lit:.3f} | {fast1:.3f} "
          f"| {lit / fast1:.2f} | {'yes' if same else 'NO'} | {fmt(ref)} | {fmt(ob)} "
          f"| {ratio(fast1, ob)} | {fast_all:.3f} | {ratio(ob, fast_all)} "
          f"| {wall:.3f} | {ratio(wall, ob)} | {wall_s:.3f} "
          f"| {rss:.1f} | {limit:.1f} | {lines} | {size / 2**20:.1f} "
          f"| {lines / listing_time / 1e6:.2f} M |")
print()

counts = sorted({int(name.split("-t")[1]) for name in first if name.startswith(f"reduce/{top}-t")})
head = ("| N | " + " | ".join(f"{t} thread{'s' if t > 1 else ''} s" for t in counts) + " | "
        + " | ".join(f"{name} 1 thread s" for name in ("sse2", "avx2", "avx512")
                     if f"reduce/{name}-t1" in first) + " |")
print(f"Reduction by thread count ({width[top]}) and by instruction set (one thread), "
      "fastest repetition, every factor bit for bit the literal one:")
print()
print(head)
print("|" + "---|" * (head.count("|") - 1))
for data, k in kernels.items():
    n = data.split("X")[0][1:]
    cells = [fmt(k.get(f"reduce/{top}-t{t}", (None,))[0]) for t in counts]
    cells += [fmt(k[f"reduce/{name}-t1"][0]) for name in ("sse2", "avx2", "avx512")
              if f"reduce/{name}-t1" in k]
    print(f"| {n}x{n} | " + " | ".join(cells) + " |")
print()
print("```text")
print("Layout writer alone: displacement lines "
      f"{writer.get('listing/displacement_lines', 0) / 1e6:.2f} M/s, "
      f"end-force lines {writer.get('listing/end_force_lines', 0) / 1e6:.2f} M/s.")
print()
print("Phases of one run (grelha_phase_times, consistency reports on), seconds, "
      "on 1 thread and on all:")
for data, by_threads in phases.items():
    for t, p in sorted(by_threads.items()):
        print(f"  {data}, {t} thread{'s' if t > 1 else ''}: geometry {p['geometry_s']:.3f}, "
              f"loading {p['loading_s']:.3f}, solution {p['solution_s']:.3f}, "
              f"results {p['results_s']:.3f}, closing {p['closing_s']:.3f}, "
              f"commit {p['commit_s']:.3f}; listing {p['listing_lines']} lines")
for data, k in kernels.items():
    rows = k["reduce/literal_rows"][0]
    fast1 = k[f"reduce/{top}-t1"][0]
    print(f"  {data}: literal loop on the row-after-row band {rows:.3f} s "
          f"({rows / fast1:.2f} x the fast loops on one thread)")
for data, k in kernels.items():
    sl = k.get("solve/literal", (0,))[0]
    sf, sb = k.get("solve/fast", (0, {}))
    print(f"  {data}: three load cases, forward + backward: literal one by one {sl * 1e3:.1f} ms, "
          f"side by side {sf * 1e3:.1f} ms, same bits {'yes' if sb.get('identical') == 1 else 'NO'}")
for data, k in kernels.items():
    b = k.get("reduce/dpbtrf", (0, {}))[1]
    o = openblas.get(data, {}).get("reduce/dpbtrf", (0, {}))[1]
    print(f"  {data}: dpbtrf from {b.get('label', 'n/a')} and {o.get('label', 'n/a')}")
print("```")
EOF
