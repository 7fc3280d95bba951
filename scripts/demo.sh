#!/usr/bin/env bash
# Sets up what is missing, builds, makes the demo archive and runs kvzip on it: CAT lists it,
# UNPACK extracts it into a fresh folder, and the extracted tree is shown.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-deps.sh"
"$root/scripts/build.sh" "$root/build"
exec "$root/examples/run-demo.sh" "$root/build"
