#!/usr/bin/env bash
# Installs what is missing, builds, and starts Velmora on FILE or the demo
# project. Without a display it builds the demo project from the command line.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build
source="${1:-examples/demo/demo.sxb}"
if [ -x build/bin/velmora ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec build/bin/velmora "$source"
fi
echo "No display: building $source with velmora-cli"
status=0
build/bin/velmora-cli build "$source" || status=$?
base="${source%.*}"
echo "Files written:"
for f in "$base.xb" "$base" "$base-M" "$base.vxr"; do
  [ -f "$f" ] && printf '  %s (%s bytes)\n' "$f" "$(stat -c %s "$f")"
done
exit $status
