#!/usr/bin/env bash
# Installs the Debian packages Velmora and Ovra build with. Does nothing when
# they are all present. apt-get only; as root or through sudo.
#   scripts/install-deps.sh [--fuzz]    --fuzz adds clang and its fuzzing runtime
# Says which packages it installs and apt's result; any failure ends with one
# line on standard error naming the step that failed, and exit status 1.
set -euo pipefail

fail() {
  echo "install-deps.sh: $*" >&2
  exit 1
}
# Anything else that stops the script still says so.
trap 'echo "install-deps.sh: stopped unexpectedly (exit $?) at line $LINENO" >&2' ERR

packages=(cmake ninja-build g++ qt6-base-dev libgl-dev libqscintilla2-qt6-dev libsimpleini-dev
          libx11-dev libxtst-dev xvfb libgtest-dev fonts-dejavu-core libbenchmark-dev)
case "${1:-}" in
  "") ;;
  --fuzz) packages+=(clang libclang-rt-14-dev) ;;
  *) fail "unknown option '$1' (usage: install-deps.sh [--fuzz])" ;;
esac

command -v dpkg-query >/dev/null || fail "checking the installed packages failed: dpkg-query not found (a Debian system is needed)"

# One query for all packages: ./test.sh runs this before every build.
# dpkg-query exits 1 when any named package was never installed, and still
# lists the others; so its status says nothing and only its lines count.
listing="$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)"
installed=" "
while read -r name want flag state; do
  if [ "$want $flag $state" = "install ok installed" ]; then installed+="$name "; fi
done <<<"$listing"
missing=()
for p in "${packages[@]}"; do
  if [[ "$installed" != *" $p "* ]]; then missing+=("$p"); fi
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi

echo "Installing: ${missing[*]}"
# The environment passes through sudo only as arguments of env.
as_root=(env DEBIAN_FRONTEND=noninteractive)
uid="$(id -u)" || fail "finding the user id failed"
if [ "$uid" != 0 ]; then
  command -v sudo >/dev/null || fail "need root or sudo to install: ${missing[*]}"
  as_root=(sudo "${as_root[@]}")
fi
status=0
"${as_root[@]}" apt-get update -qq || status=$?
[ $status -eq 0 ] || fail "apt-get update failed (exit $status)"
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" || status=$?
[ $status -eq 0 ] || fail "apt-get install failed (exit $status): ${missing[*]}"
echo "Installed: ${missing[*]}"
