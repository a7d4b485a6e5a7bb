#!/usr/bin/env bash
# Remakes the pictures of the manual and the README (docs/*.png) from the
# real windows, offscreen: the tests that drive each window save what they
# show into docs/ when VELMORA_SCREENSHOT_DIR names it. Run it after changing
# a window, look at the pictures, and commit them.
#   scripts/make-pictures.sh        uses build/ (configured when missing)
set -euo pipefail
step="setup"
trap 'echo "make-pictures.sh: $step failed (exit $?)" >&2' ERR
cd "$(dirname "$0")/.."
root="$PWD"
build=${VELMORA_BUILD:-build}

if [ ! -f "$build/build.ninja" ]; then
  step="configure"
  cmake -S . -B "$build" -G Ninja >/dev/null
fi
step="build"
ninja -C "$build" manualpictures_test formimport_test formhex2bin_test formtifiles_test chartab_screenshot

step="pictures"
export QT_QPA_PLATFORM=offscreen VELMORA_SCREENSHOT_DIR="$root/docs" VELMORA_SOURCE_DIR="$root"
export VELMORA_BIN_DIR="$root/$build/bin"
marker="$(mktemp)"
trap 'rm -f "$marker"' EXIT
# The Qt tests look for their files from their own source folder.
(cd shell/window && "$root/$build/tests/manualpictures_test" >/dev/null)
(cd import && "$root/$build/tests/formimport_test" screenshot >/dev/null)
(cd hex2bin && "$root/$build/tests/formhex2bin_test" screenshot >/dev/null)
(cd tifiles && "$root/$build/tests/formtifiles_test" screenshot >/dev/null)
"$build/bin/chartab_screenshot" examples/demo/demo.cset docs/chartab.png

# Every picture the manual and the README show must be one made just now.
step="check"
stale=()
for picture in $(grep -oh '[A-Za-z0-9_-]*\.png' docs/manual.md README.md | sort -u); do
  [ docs/"$picture" -nt "$marker" ] || stale+=("$picture")
done
if [ ${#stale[@]} -ne 0 ]; then
  echo "make-pictures.sh: no step makes ${stale[*]}" >&2
  exit 1
fi
echo "Pictures remade in docs/: $(cd docs && ls -- *.png | tr '\n' ' ')"
