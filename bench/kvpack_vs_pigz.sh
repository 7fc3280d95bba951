#!/usr/bin/env bash
# kvpack's deflate against pigz on one core, with hyperfine: the same text-like file packed by
# `kvpack --method deflate --level N` (one entry, zlib stream in data blocks) and compressed by
# `pigz -p 1 -N -z` (one zlib stream). Prints the timings and both output sizes.
# Usage: bench/kvpack_vs_pigz.sh [BUILD_DIR] [SIZE_MB] [LEVEL]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
size_mb=${2:-100}
level=${3:-6}
kvpack=$build/tools/kvpack/kvpack
work=$(mktemp -d /tmp/kvpack-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
export KV_HOST_DIR=$work/host
mkdir -p "$KV_HOST_DIR"

echo "== making ${size_mb} MB of text-like data"
python3 - "$work/big.dat" "$size_mb" <<'PY'
import random, sys
# Words from a small vocabulary mixed with numbers: deflate shrinks it to about half.
random.seed(1)
words = [''.join(random.choice('abcdefghijklmnopqrstuvwxyz') for _ in range(random.randint(2, 9)))
         for _ in range(4000)]
target = int(sys.argv[2]) << 20
with open(sys.argv[1], 'wb') as f:
    written = 0
    while written < target:
        line = ' '.join(random.choice(words) if random.random() < 0.8 else str(random.randint(0, 10**6))
                        for _ in range(12)) + '\n'
        f.write(line.encode())
        written += len(line)
    f.truncate(target)
PY

cd "$work"
hyperfine -w 1 -r 5 -N \
  -n "kvpack --method deflate --level $level" \
  "$kvpack --method deflate --level $level out.kvz big.dat" \
  -n "pigz -p 1 -$level -z" \
  "bash -c 'pigz -p 1 -$level -z -c big.dat > big.zz'"
echo "== sizes (bytes)"
stat -c '%n %s' big.dat out.kvz big.zz
