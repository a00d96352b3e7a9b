#!/usr/bin/env bash
# Installs what is missing, builds what changed, and runs korvane with the
# arguments given: ./run.sh a.bin b.bin report.txt
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" build >&2
exec "$root/build/app/korvane" "$@"
