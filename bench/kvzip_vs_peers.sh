#!/usr/bin/env bash
# Whole-program comparisons of kvzip against peers on the same bytes, with hyperfine:
#   1. UNPACK of one deflate entry vs `pigz -dc` of the same zlib stream;
#   2. UNPACK of one stored entry vs `cp` of the same bytes;
#   3. CAT of an archive of many small entries vs `unzip -l` of a zip of the same files;
#   4. peak memory (maximum resident set) of the UNPACK runs, from GNU time.
# Usage: bench/kvzip_vs_peers.sh [BUILD_DIR] [SIZE_MB] [SMALL_FILES]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
size_mb=${2:-200}
small=${3:-100000}
kvzip=$build/extractor/kvzip
kvpack=$build/tools/kvpack/kvpack
work=$(mktemp -d /tmp/kvbench.XXXXXX)
trap 'rm -rf "$work"' EXIT
export KV_HOST_DIR=$work/host
mkdir -p "$work/in" "$work/out" "$KV_HOST_DIR"

echo "== making ${size_mb} MB of test data"
python3 - "$work/in/big.dat" "$size_mb" <<'PY'
import random, sys
# Text-like data that deflate shrinks to roughly a third: words drawn from a small vocabulary
# mixed with numbers, so inflate does real work at a realistic ratio.
random.seed(1)
words = [''.join(random.choice('abcdefghijklmnopqrstuvwxyz') for _ in range(random.randint(2, 9)))
         for _ in range(4000)]
target = int(sys.argv[2]) << 20
with open(sys.argv[1], 'wb') as f:
    written = 0
    while written < target:
        line = ' '.join(random.choice(words) if random.random() < 0.8 else str(random.randint(0, 10**6))
                        for _ in range(12)) + '\n'
        chunk = (line * 1).encode()
        f.write(chunk)
        written += len(chunk)
    f.truncate(target)
PY
"$kvpack" --method deflate --level 6 "$work/deflate.kvz" "$work/in/big.dat" >/dev/null
"$kvpack" --method stored "$work/stored.kvz" "$work/in/big.dat" >/dev/null
# The same zlib stream as kvpack writes: zlib's deflate at level 6 with default parameters.
python3 -c "import zlib,sys; open(sys.argv[2],'wb').write(zlib.compress(open(sys.argv[1],'rb').read(), 6))" \
  "$work/in/big.dat" "$work/big.zz"
ls -l "$work/deflate.kvz" "$work/big.zz" "$work/stored.kvz"

echo "== 1. deflate entry: kvzip UNPACK vs pigz -dc"
hyperfine -w 1 -r 5 -N \
  -p "rm -f $work/out/big.dat" -n "kvzip UNPACK (deflate)" \
  "$kvzip UNPACK $work/deflate.kvz big.dat $work/out/" \
  -n "pigz -dc" "bash -c 'pigz -dc < $work/big.zz > $work/out/pigz.dat'"

echo "== 2. stored entry: kvzip UNPACK vs cp"
hyperfine -w 1 -r 5 -N \
  -p "rm -f $work/out/big.dat" -n "kvzip UNPACK (stored)" \
  "$kvzip UNPACK $work/stored.kvz big.dat $work/out/" \
  -p "rm -f $work/out/cp.dat" -n "cp" "cp $work/in/big.dat $work/out/cp.dat"

echo "== 3. CAT of ${small} small entries vs unzip -l"
mkdir -p "$work/small"
python3 - "$work/small" "$small" <<'PY'
import os, sys
d, n = sys.argv[1], int(sys.argv[2])
for i in range(n):
    sub = os.path.join(d, 'd%03d' % (i // 1000))
    if i % 1000 == 0:
        os.makedirs(sub, exist_ok=True)
    with open(os.path.join(sub, 'f%06d.txt' % i), 'w') as f:
        f.write('file %d\n' % i)
PY
"$kvpack" "$work/small.kvz" "$work/small" >/dev/null
(cd "$work" && zip -qr small.zip small)
hyperfine -w 1 -r 5 -N \
  "$kvzip CAT $work/small.kvz" \
  "unzip -l $work/small.zip" --output=pipe

echo "== 4. peak memory (kB, maximum resident set)"
for a in deflate stored; do
  rm -f "$work/out/big.dat"
  /usr/bin/time -f "$a UNPACK: %M kB" "$kvzip" UNPACK "$work/$a.kvz" big.dat "$work/out/" >/dev/null
done
/usr/bin/time -f "CAT ${small} entries: %M kB" "$kvzip" CAT "$work/small.kvz" >/dev/null
