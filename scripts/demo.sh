#!/usr/bin/env bash
# Sets up what is missing, builds the programs, makes the demo archive and runs kvzip on it: CAT
# lists it, UNPACK extracts it into a fresh folder, and the extracted tree is shown.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$root/build" kvzip kvpack >/dev/null
exec "$root/examples/run-demo.sh" "$root/build"
