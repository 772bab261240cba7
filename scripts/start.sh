#!/usr/bin/env bash
# Sets up, builds and starts POS-Korbi. Without a display it runs inside a virtual one.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
program=build/bin/POS-Korbi
if [ ! -f build/bin/data/installation.json ]; then
  echo "Note: no build/bin/data/installation.json; copy installation.example.json there to set the server addresses."
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
else
  exec xvfb-run -a "$program" "$@"
fi
