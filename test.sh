#!/usr/bin/env bash
# Installs what is missing, builds what changed, and runs every test: the
# normal build, a short run of every fuzz target, then the toolkit-free code
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/scripts/install-deps.sh"

"$root/scripts/build.sh" build
(cd "$root/build" && ctest --output-on-failure -j2)

# The real program on a virtual X server: colours on screen, clean close.
"$root/tests/e2e/window_on_x_server.sh" "$root/build/app/korvane"

# Run longer by hand: tests/fuzz/run_fuzzers.sh 600
"$root/tests/fuzz/run_fuzzers.sh" "${KORVANE_FUZZ_SECONDS:-10}"

"$root/scripts/build.sh" build-asan -DCMAKE_CXX_COMPILER=clang++ -DKORVANE_SANITIZE=ON -DKORVANE_WITH_QT=OFF -DKORVANE_BENCH=OFF
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j2)
