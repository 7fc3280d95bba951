#!/usr/bin/env bash
# The demo: packs examples/demo (files in folders, two settings, deflate entries) into an archive
# with kvpack, then lists it with kvzip CAT, unpacks it with kvzip MD UNPACK into a fresh folder
# keeping the stored folders, and shows the tree and the settings stored. Everything happens in a
# temporary folder with its own host folder, so the user's own settings are left alone.
# $1 is the build folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
kvpack="$build/tools/kvpack/kvpack"
kvzip="$build/extractor/kvzip"
for program in "$kvpack" "$kvzip"; do
  [[ -x $program ]] || { echo "missing $program: build first (scripts/build.sh)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kvzip-demo-XXXXXX")
export KV_HOST_DIR="$work/host"
# KV.INI of the demo, as a path kvzip reads ("/" is taken as "\" on drive C:).
export KESTROVA="C:${work//\//\\}\\KV.INI"
mkdir -p "$KV_HOST_DIR"

echo "== kvpack: examples/demo -> $work/demo.kvz"
(cd "$here/demo" && "$kvpack" --method deflate --set DEMOLANG=EN --set DEMOTITLE=Kestrova \
  "$work/demo.kvz" README.TXT DOCS TOOLS)

echo "== kvzip CAT demo.kvz"
(cd "$work" && "$kvzip" CAT demo.kvz </dev/null)

echo "== kvzip MD UNPACK demo.kvz *.* $work/out//"
(cd "$work" && "$kvzip" MD UNPACK "$work/demo.kvz" '*.*' "$work/out//" </dev/null)

echo "== extracted tree"
(cd "$work/out" && find . -type f | sort | while read -r f; do
  printf '%8d  %s\n' "$(wc -c <"$f")" "$f"
done)
cmp -s "$here/demo/DOCS/GUIDE.TXT" "$work/out/DOCS/GUIDE.TXT" && echo "DOCS/GUIDE.TXT matches its source"

echo "== settings stored in KV.INI"
cat "$work/KV.INI"
echo
echo "(demo folder: $work)"
