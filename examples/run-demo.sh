#!/usr/bin/env bash
# Runs kvzip on the demo archive. $1 is the build folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
echo "The demo archive is not built yet."
