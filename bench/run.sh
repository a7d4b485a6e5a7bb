#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them, printing one line per
# benchmark: name, wall and CPU time per iteration with their unit, and label.
# process_bench runs whole velmora-cli and ovra processes against /bin/true;
# its lines show the median over repetitions of the child process's wall and
# CPU time.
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
               gsub(/"/, "")
               name = $col["name"]
               # Repeated benchmarks (whole processes) show their median only.
               if (name ~ /_(mean|stddev|cv)$/) next
               sub(/_median$/, "", name); sub(/\/iterations:.*$/, "", name)
               cpu = $col["cpu_time"]
               # A process benchmark measures the child: its CPU time is a counter.
               if ("child_cpu_ms" in col && $col["child_cpu_ms"] != "") cpu = $col["child_cpu_ms"]
               if ($col["error_occurred"] == "true") printf "%-32s ERROR %s\n", name, $col["error_message"]
               else printf "%-32s wall %10.3f %s  cpu %10.3f %s  %s\n", name, $col["real_time"], $col["time_unit"],
                           cpu, $col["time_unit"], $col["label"]
             }
             /^name,/ { found = 1; gsub(/"/, ""); for (i = 1; i <= NF; i++) col[$i] = i }'
done
