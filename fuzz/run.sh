#!/usr/bin/env bash
# Runs one libFuzzer target for a number of seconds.
#   fuzz/run.sh TARGET SECONDS [libFuzzer options...]
# TARGET is one of the *_fuzz targets (sxbtoxb_fuzz, libraries_fuzz, tokenize_fuzz, tidbit_fuzz,
# import_fuzz, loadcset_fuzz, tifiles_fuzz, ovra_fuzz, lister_fuzz, disk_fuzz). Installs clang and the
# libFuzzer runtime when missing, configures a clang build with VELMORA_FUZZ=ON
# in build-fuzz/ (or $VELMORA_FUZZ_BUILD), and fuzzes from the seeds in
# fuzz/corpus/TARGET/. New inputs go to <build>/corpus/TARGET/, findings to
# <build>/artifacts/TARGET/. The exit code is libFuzzer's: 0 when nothing was found.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  echo "usage: fuzz/run.sh TARGET SECONDS [libFuzzer options...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
if [ ! -d "fuzz/corpus/$target" ]; then
  echo "unknown target $target (no fuzz/corpus/$target/)" >&2
  exit 2
fi

./scripts/install-deps.sh --fuzz
build=${VELMORA_FUZZ_BUILD:-build-fuzz}
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DVELMORA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target "$target" -j"${VELMORA_JOBS:-2}"

corpus="$build/corpus/$target"
artifacts="$build/artifacts/$target"
mkdir -p "$corpus" "$artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Hangs: a single input that runs longer than 10 seconds is a finding.
"$build/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$@" "$corpus" "fuzz/corpus/$target"
