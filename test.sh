#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
#   ./test.sh             normal build in build/
#   ./test.sh --sanitize  AddressSanitizer + UBSan build in build-sanitize/
# Any failure ends with one line on standard error naming the step.
set -euo pipefail
step="setup"
trap 'echo "test.sh: $step failed (exit $?)" >&2' ERR
cd "$(dirname "$0")"
step="install"
./scripts/install-deps.sh

build=build
flags=()
if [ "${1:-}" = "--sanitize" ]; then
  build=build-sanitize
  flags+=(-DVELMORA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
step="configure"
cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
step="build"
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
step="tests"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
