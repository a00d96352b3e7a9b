#!/usr/bin/env bash
# Builds and runs editing_bench, then prints each editing primitive's time
# against the memmove of the same bytes.
#
#   bench/run_editing_bench.sh [BENCHMARK_ARGS...]
#
# KORVANE_BUILD  configured build folder (default build/ in the repository)
# KORVANE_BENCH  work folder for the JSON output (default bench/out, git-ignored)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVANE_BUILD:-$root/build}"
work="${KORVANE_BENCH:-$root/bench/out}"

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    echo "run_editing_bench: $build is not a configured build folder" >&2
    echo "run_editing_bench: run ./test.sh first (or set KORVANE_BUILD)" >&2
    exit 1
fi
cmake --build "$build" --target editing_bench >&2
mkdir -p "$work"
json="$work/editing_bench.json"
"$build/bench/editing_bench" --benchmark_format=json "$@" >"$json"

exec python3 - "$json" <<'PY'
import json, sys

with open(sys.argv[1]) as f:
    runs = json.load(f)["benchmarks"]
# "BM_InsertByte/iterations:10" -> "InsertByte"
by_name = {r["name"].split("/")[0].removeprefix("BM_"): r for r in runs
           if r.get("run_type", "iteration") == "iteration"}

def ms(r, key):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[r["time_unit"]]
    return r[key] * scale

print(f"{'benchmark':<22}{'real ms':>12}{'cpu ms':>12}")
for name, r in by_name.items():
    if "error_occurred" in r and r["error_occurred"]:
        print(f"{name:<22}  error: {r.get('error_message', '')}")
        continue
    print(f"{name:<22}{ms(r, 'real_time'):>12.4f}{ms(r, 'cpu_time'):>12.4f}")

print()
print(f"{'ratio':<34}{'real':>8}{'cpu':>8}  goal")
pairs = [
    ("InsertByte", "MemmoveUp", 1.2),
    ("DeleteByte", "MemmoveDown", 1.2),
    ("InsertNibble", "MemmoveUp", 3.0),
    ("DeleteNibble", "MemmoveDown", 3.0),
]
for edit, base, goal in pairs:
    if edit not in by_name or base not in by_name:
        continue
    e, b = by_name[edit], by_name[base]
    real = ms(e, "real_time") / ms(b, "real_time")
    cpu = ms(e, "cpu_time") / ms(b, "cpu_time")
    print(f"{edit + ' / ' + base:<34}{real:>8.2f}{cpu:>8.2f}  <= {goal}")

undo = by_name.get("RecordOverwriteUndo")
if undo and not undo.get("error_occurred"):
    print()
    print(f"RecordOverwriteUndo: {ms(undo, 'real_time') * 1e3:.2f} us per step, "
          f"allocs_per_op {undo['allocs_per_op']:g}, mallocs_per_op {undo['mallocs_per_op']:g}, "
          f"undo storage {int(undo['undo_bytes'])} bytes in {int(undo['undo_records'])} records")
PY
