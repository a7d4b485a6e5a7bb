#!/usr/bin/env bash
# Installs what is missing, builds, and runs Velmora. Until the window exists
# it translates the demo program (or FILE) with the command-line tool.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build
source="${1:-examples/demo/demo.sxb}"
echo "Translating $source"
build/bin/velmora-cli translate "$source" -v 2
echo "Written: ${source%.*}.xb"
