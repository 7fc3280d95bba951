#!/usr/bin/env bash
# LZW decoding of kvzip against libtiff, with hyperfine. The same text-like data is written as
# a method 2 entry by kvpack and as a one-strip LZW TIFF by `tiffcp -c lzw` (both TIFF-style LZW
# code streams of about the same size); kvzip UNPACK decodes the entry, `tiffcp -c none` the
# strip. The data size is chosen so that the code stream is about 50 MB.
# Usage: bench/lzw_vs_libtiff.sh [BUILD_DIR] [DATA_MB]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
data_mb=${2:-67}
kvzip=$build/extractor/kvzip
kvpack=$build/tools/kvpack/kvpack
work=$(mktemp -d /tmp/lzw-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
export KV_HOST_DIR=$work/host
mkdir -p "$KV_HOST_DIR" "$work/out"

echo "== making ${data_mb} MB of text-like data and a TIFF of it"
python3 - "$work/big.dat" "$work/plain.tif" "$data_mb" <<'PY'
import random, struct, sys
random.seed(1)
words = [''.join(random.choice('abcdefghijklmnopqrstuvwxyz') for _ in range(random.randint(2, 9)))
         for _ in range(4000)]
target = int(sys.argv[3]) << 20
width = 8192
target -= target % width
parts, written = [], 0
while written < target:
    line = (' '.join(random.choice(words) if random.random() < 0.8 else str(random.randint(0, 10**6))
                     for _ in range(12)) + '\n').encode()
    parts.append(line)
    written += len(line)
data = b''.join(parts)[:target]
open(sys.argv[1], 'wb').write(data)
# An uncompressed 8-bit grey TIFF, one strip: header, pixels, then the directory.
rows = len(data) // width
tags = [(256, 4, width), (257, 4, rows), (258, 3, 8), (259, 3, 1), (262, 3, 1), (273, 4, 8),
        (277, 3, 1), (278, 4, rows), (279, 4, len(data))]
ifd = struct.pack('<H', len(tags)) + b''.join(struct.pack('<HHII', t, ty, 1, v) for t, ty, v in tags)
with open(sys.argv[2], 'wb') as f:
    f.write(b'II*\0' + struct.pack('<I', 8 + len(data)) + data + ifd + b'\0\0\0\0')
print(rows, 'rows of', width)
PY

cd "$work"
rows=$(( $(stat -c %s big.dat) / 8192 ))
tiffcp -c lzw -r "$rows" plain.tif lzw.tif
"$kvpack" --method lzw2 big.kvz big.dat
echo "== sizes (bytes)"
stat -c '%n %s' big.dat big.kvz lzw.tif

hyperfine -w 1 -r 5 -N \
  -p "rm -f $work/out/big.dat" -n "kvzip UNPACK (lzw2 entry)" \
  "$kvzip UNPACK $work/big.kvz big.dat $work/out/" \
  -p "rm -f $work/out/plain.tif" -n "tiffcp -c none (one LZW strip)" \
  "tiffcp -c none $work/lzw.tif $work/out/plain.tif"
cmp big.dat out/big.dat && echo "kvzip output matches the data"
