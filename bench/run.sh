#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them, printing one line per
# benchmark: name, wall and CPU time per iteration with their unit, and label.
#   bench/run.sh [google-benchmark options, e.g. --benchmark_filter=Translate]
# The build goes to build-bench/ (or $VELMORA_BENCH_BUILD).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

build=${VELMORA_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
programs=()
for fragment in bench/*.cmake; do
  programs+=("$(basename "$fragment" .cmake)_bench")
done
cmake --build "$build" --target "${programs[@]}" -j"${VELMORA_JOBS:-2}" >/dev/null

echo "# $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
for program in "${programs[@]}"; do
  "$build/bin/$program" --benchmark_format=csv "$@" 2>/dev/null |
    awk -F, 'found && NF > 1 {
               gsub(/"/, "", $1); gsub(/"/, "", $8); gsub(/"/, "", $10)
               if ($9 == "true") printf "%-32s ERROR %s\n", $1, $10
               else printf "%-32s wall %10.3f %s  cpu %10.3f %s  %s\n", $1, $3, $5, $4, $5, $8
             }
             /^name,/ { found = 1 }'
done
