#!/usr/bin/env bash
# Installs what is missing (first run), builds what it runs (the window velmora,
# velmora-cli, ovra and their libraries) in Release into build-release/, and
# starts Velmora on FILE or the demo project. Without a display it builds the
# demo project (or FILE) with velmora-cli instead. ./test.sh builds and tests
# everything else in build/.
#   ./run.sh [FILE]
# Any failure ends with one line on standard error naming the step.
set -euo pipefail
step="setup"
trap 'echo "run.sh: $step failed (exit $?)" >&2' ERR
# FILE means the folder run.sh was started in.
source="$(realpath -m "${1:-$(dirname "$0")/examples/demo/demo.sxb}")"
cd "$(dirname "$0")"

build=${VELMORA_RUN_BUILD:-build-release}
# A new build folder: install what is missing and configure once. Afterwards
# ninja alone checks the build; it re-runs CMake by itself when a CMake file
# changed, and copies only the lib/ files that changed.
if [ ! -f "$build/build.ninja" ]; then
  step="install"
  ./scripts/install-deps.sh
  step="configure"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
step="build"
if ! ninja -C "$build" --quiet velmora velmora-cli ovra copy_lib; then
  echo "run.sh: build failed. If a package is missing, ./scripts/install-deps.sh installs it." >&2
  exit 1
fi

if [ -x "$build/bin/velmora" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec "$build/bin/velmora" "$source"
fi
step="demo build"
echo "No display: building $source with velmora-cli"
status=0
"$build/bin/velmora-cli" build "$source" || status=$?
base="${source%.*}"
echo "Files written:"
for f in "$base.xb" "$base" "$base-M" "$base.vxr"; do
  [ -f "$f" ] && printf '  %s (%s bytes)\n' "$f" "$(stat -c %s "$f")"
done
if [ $status -ne 0 ]; then
  echo "run.sh: velmora-cli build of $source failed (exit $status)" >&2
fi
exit $status
