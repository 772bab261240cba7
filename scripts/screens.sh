#!/usr/bin/env bash
# Builds the screen renderer and renders every route offscreen at 1280x800 in
# Vietnamese into build/screens/<route>.png (plus the sample variants of
# tools/screens/screen_samples.cpp). Lists the screens that failed and exits non-zero
# when any did. One route only: scripts/screens.sh /pos-product
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build -j3 pos_screens
out="$PWD/build/screens"
if [ $# -ge 1 ]; then
  QT_QPA_PLATFORM=offscreen build/tools/screens/pos_screens --out "$out" --only "$1"
else
  QT_QPA_PLATFORM=offscreen build/tools/screens/pos_screens --out "$out"
fi
