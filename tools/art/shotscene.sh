#!/usr/bin/env bash
# Screenshot of a scene with some objects switched on first (a panel that opens on a click):
#   tools/art/shotscene.sh SCENE OUT.png WxH "objectName1 objectName2" [seconds] [data-dir]
# Copies assets/ to a temporary folder, flips "active": false to true on the named objects' first
# occurrence, and renders offscreen from there. A look-at-it helper, not part of the game.
set -euo pipefail
cd "$(dirname "$0")/../.."
scene=$1 out=$2 size=$3 names=$4 secs=${5:-1.5}
data=${6:-$(mktemp -d)}
tmp=$(mktemp -d)
cp -r assets "$tmp/"
for n in $names; do
  python3 - "$tmp/assets/scenes/$scene.scene" "$n" <<'PY'
import re, sys
path, name = sys.argv[1], sys.argv[2]
s = open(path).read()
i = s.find(f'"name": "{name}"')
j = s.find('"active": false', i)
if i >= 0 and j >= 0:
    s = s[:j] + '"active": true' + s[j + len('"active": false'):]
open(path, "w").write(s)
PY
done
BC_ASSETS_DIR="$tmp/assets" build/release/burgercorner --offscreen --window "$size" --scene "$scene" --seconds "$secs" \
  --data-dir "$data" --screenshot "$(python3 -c "print($secs - 0.1)"):$out" 2>&1 | grep -v -i "alsa\|audio" || true
rm -rf "$tmp"
