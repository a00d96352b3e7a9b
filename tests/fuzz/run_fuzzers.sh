#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for a bounded time: tests/fuzz/run_fuzzers.sh [SECONDS] [TARGET...]
# CI runs a short smoke; run longer by hand, e.g. 600 seconds per target.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
seconds=${1:-10}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$root"/tests/fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$f" .cpp)")
  done
fi
if [ ! -f "$root/build-fuzz/build.ninja" ]; then
  cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DKORVANE_SANITIZE=ON -DKORVANE_FUZZ=ON -DKORVANE_WITH_QT=OFF -DKORVANE_BENCH=OFF >/dev/null
fi
# Only the targets: the rest of the project is built and tested elsewhere.
cmake --build "$root/build-fuzz" -j2 --target "${targets[@]}" >/dev/null
passed=0
for t in "${targets[@]}"; do
  corpus="$root/build-fuzz/corpus/$t"
  mkdir -p "$corpus"
  log="$root/build-fuzz/$t.log"
  if ! (cd "$root/build-fuzz" && "./tests/fuzz/$t" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 "$corpus" >"$log" 2>&1); then
    echo "fuzz: $t FOUND A PROBLEM (log: $log)"
    tail -40 "$log"
    exit 1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  echo "fuzz: $t ran $runs inputs in ${seconds}s, no finding"
  passed=$((passed + 1))
done
echo "fuzz: ${passed} targets run, no finding"
