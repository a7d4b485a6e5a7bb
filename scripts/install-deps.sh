#!/usr/bin/env bash
# Installs the Debian packages Velmora and Ovra build with. Does nothing when
# they are all present. apt-get only; as root or through sudo.
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev libgl-dev libqscintilla2-qt6-dev libsimpleini-dev
          libx11-dev libxtst-dev xvfb libgtest-dev fonts-dejavu-core libbenchmark-dev)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

# One query for all packages: this runs before every start of ./run.sh.
installed=" $(dpkg-query -W -f='${Package}:${Status}\n' "${packages[@]}" 2>/dev/null |
              sed -n 's/^\([^:]*\):install ok installed$/\1/p' | tr '\n' ' ')"
missing=()
for p in "${packages[@]}"; do
  [[ "$installed" == *" $p "* ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
