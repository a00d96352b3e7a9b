#!/usr/bin/env bash
# Times a silent korvane comparison against cmp on generated files.
#
#   bench/compare_bench.sh [SIZE_MIB] [DENSITY] [RUNS]
#
# SIZE_MIB  size of each file in MiB (default 256)
# DENSITY   fraction of bytes that differ between a.bin and b.bin (default 0.001)
# RUNS      timed rounds per command (default 7)
#
# KORVANE        korvane binary (default build/app/korvane in the repository)
# KORVANE_BENCH  work folder (default bench/out, git-ignored)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
size_mib="${1:-256}"
density="${2:-0.001}"
runs="${3:-7}"
korvane="${KORVANE:-$root/build/app/korvane}"
work="${KORVANE_BENCH:-$root/bench/out}"

if [[ ! -x "$korvane" ]]; then
    echo "compare_bench: no korvane binary at $korvane" >&2
    echo "compare_bench: run ./test.sh or ./run.sh --version first (or set KORVANE)" >&2
    exit 1
fi
if ! command -v cmp >/dev/null; then
    echo "compare_bench: cmp is not installed" >&2
    exit 1
fi
time_bin=""
if command -v /usr/bin/time >/dev/null; then
    time_bin=/usr/bin/time
fi
mkdir -p "$work"

exec python3 - "$korvane" "$work" "$size_mib" "$density" "$runs" "$time_bin" <<'PY'
import mmap, os, random, shutil, statistics, subprocess, sys, time

korvane, work, size_arg, density_arg, runs_arg, time_bin = sys.argv[1:]
try:
    size_mib, density, runs = int(size_arg), float(density_arg), int(runs_arg)
    if size_mib <= 0 or runs <= 0 or not 0 <= density <= 1:
        raise ValueError
except ValueError:
    sys.exit("compare_bench: usage: compare_bench.sh [SIZE_MIB>0] [0<=DENSITY<=1] [RUNS>0]")

SEED = 20240611
size = size_mib << 20
changes = round(size * density)
a, b, c = (os.path.join(work, n) for n in ("a.bin", "b.bin", "c.bin"))
stamp_path = os.path.join(work, "stamp.txt")
stamp = f"v1 seed={SEED} size={size} changes={changes}\n"

def up_to_date():
    try:
        with open(stamp_path) as f:
            if f.read() != stamp:
                return False
        return all(os.path.getsize(p) == size for p in (a, b, c))
    except OSError:
        return False

if up_to_date():
    print(f"reusing {size_mib} MiB files in {work}")
else:
    print(f"generating {size_mib} MiB files with {changes} changed bytes in {work} ...")
    if os.path.exists(stamp_path):
        os.remove(stamp_path)
    rng = random.Random(SEED)
    block = 4 << 20
    with open(a, "wb") as f:
        for at in range(0, size, block):
            f.write(rng.randbytes(min(block, size - at)))
    shutil.copyfile(a, b)
    shutil.copyfile(a, c)
    if changes:
        with open(b, "r+b") as f, mmap.mmap(f.fileno(), size) as m:
            for pos in rng.sample(range(size), changes):
                m[pos] ^= rng.randint(1, 255)
    with open(stamp_path, "w") as f:
        f.write(stamp)

for p in (a, b, c):  # warm the page cache
    with open(p, "rb") as f:
        while f.read(16 << 20):
            pass

report = os.path.join(work, "report.txt")
report_same = os.path.join(work, "report_same.txt")
cmp_out = os.path.join(work, "cmp.txt")
commands = {
    # 3: more runs than the list holds (dense changes); the report is still written.
    "A": ("korvane a.bin b.bin", [korvane, a, b, report], None, {0, 3}),
    "B": ("cmp -l a.bin b.bin", ["cmp", "-l", a, b], cmp_out, {0, 1}),
    "C": ("korvane a.bin c.bin", [korvane, a, c, report_same], None, {0}),
    "D": ("cmp -s a.bin c.bin", ["cmp", "-s", a, c], None, {0}),
}
times = {k: [] for k in commands}
failures = []
for _ in range(runs):
    for key, (label, argv, out_name, ok) in commands.items():
        out = open(out_name, "wb") if out_name else subprocess.DEVNULL
        try:
            start = time.perf_counter()
            rc = subprocess.run(argv, stdout=out).returncode
            times[key].append(time.perf_counter() - start)
        finally:
            if out_name:
                out.close()
        if rc not in ok:
            failures.append(f"{key} ({label}) exited with {rc}")

med = {k: statistics.median(v) * 1000 for k, v in times.items()}
print(f"\n{size_mib} MiB, density {density} ({changes} bytes differ), {runs} rounds")
print(f"{'':3}{'command':24}{'median ms':>11}{'min ms':>10}")
for key, (label, *_rest) in commands.items():
    print(f"{key}  {label:24}{med[key]:11.1f}{min(times[key]) * 1000:10.1f}")
print(f"\nA/B korvane vs cmp -l:                     {med['A'] / med['B']:.2f}")
print(f"C/D korvane vs cmp -s on identical files:  {med['C'] / med['D']:.2f}")
with open(report, "rb") as f:
    lines = sum(chunk.count(b"\n") for chunk in iter(lambda: f.read(1 << 20), b""))
print(f"lines in report.txt: {lines}")

# Peak resident memory of one separate run of A.
if time_bin:
    rss_file = os.path.join(work, "maxrss.txt")
    subprocess.run([time_bin, "-f", "%M", "-o", rss_file, korvane, a, b, report])
    with open(rss_file) as f:
        maxrss = int(f.read().split()[-1])
    note = ""
else:
    # The child's peak includes the forking python's own pages (about 10 MiB).
    note = " (upper bound, measured through python)"
    probe = ("import resource, subprocess, sys; subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL);"
             "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)")
    maxrss = int(subprocess.run([sys.executable, "-c", probe, korvane, a, b, report],
                                stdout=subprocess.PIPE, text=True).stdout)
# The files are streamed, so this stays the same whatever their size.
print(f"korvane max RSS (A): {maxrss} KiB (goal: below 65536 KiB){note}")

if failures:
    print("\nFAILED:\n  " + "\n  ".join(failures), file=sys.stderr)
    sys.exit(1)
PY
