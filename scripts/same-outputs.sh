#!/usr/bin/env bash
# Runs two builds of velmora-cli and ovra over the same inputs and compares
# every file they write, byte for byte, and what they print. A change meant
# only to make the tools faster must leave all of it the same.
#   scripts/same-outputs.sh OLD_BIN_DIR NEW_BIN_DIR [MORE_INPUT_FILES...]
# The inputs are the repository's SXB, XB, assembly and project files, the
# TI's own listing examples, the fuzzers' seeds, the benchmarks' generated
# programs and any files named after the two folders. Exit status 0 when
# everything is the same, 1 with the differing files listed otherwise.
set -uo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 OLD_BIN_DIR NEW_BIN_DIR [MORE_INPUT_FILES...]" >&2
  exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
shift 2
# The translator takes its standard library from lib/ beside the program.
for dir in "$old" "$new"; do
  if [ ! -d "$dir/lib" ]; then
    echo "$0: $dir has no lib/ beside the programs (copy the repository's lib/ there)" >&2
    exit 2
  fi
done
repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

inputs="$work/inputs"
mkdir -p "$inputs"
# The repository's own inputs, without build folders.
while IFS= read -r -d '' file; do
  cp "$file" "$inputs/$(echo "${file#"$repo"/}" | tr '/' '_')"
done < <(find "$repo" \( -name 'build*' -o -name .git \) -prune -o -type f \
  \( -name '*.sxb' -o -name '*.xb' -o -name '*.a99' -o -name '*.tb' \) -print0)
grep -v '^#' "$repo/tests/golden/lister/ti-list-examples.txt" >"$inputs/ti-list-examples.xb"
for file in "$@"; do cp "$file" "$inputs/"; done
# The benchmarks' generated programs.
cat >"$work/generate.cpp" <<'EOF'
#include <fstream>
#include "bench/programs.h"
int main() {
  std::ofstream("bench-2000.sxb") << benchprograms::sxbProgram(2000);
  std::ofstream("bench-560.xb") << benchprograms::xbProgram(560);
  std::ofstream("bench-10000.a99") << benchprograms::asmProgram(10000);
}
EOF
g++ -std=c++20 -I"$repo" "$work/generate.cpp" -o "$work/generate" && (cd "$inputs" && "$work/generate")

# Every command over every input it takes, in a fresh copy of the inputs
# for each program, so that what one run writes is seen by no other.
run_all() {
  local bin=$1 out=$2
  cp -r "$inputs" "$out"
  cp -r "$repo/lib" "$out/lib"
  cd "$out" || exit 2
  {
    for f in *.sxb; do
      echo "== translate $f"; "$bin/velmora-cli" translate "$f" -o "$f.translated" -v 5 2>&1; echo "rc $?"
      echo "== translate --no-debug --no-stdlib $f"
      "$bin/velmora-cli" translate "$f" -o "$f.nodebug" --no-debug --no-stdlib --start 10 --inc 1 -v 1 2>&1; echo "rc $?"
      echo "== build $f"; "$bin/velmora-cli" build "$f" -v 5 2>&1; echo "rc $?"
    done
    for f in *.xb; do
      for mem in auto IV254; do
        echo "== tokenize $f $mem"
        "$bin/velmora-cli" tokenize "$f" --program "$f.$mem.prg" --merge "$f.$mem.mrg" --xref "$f.$mem.xref" \
          --mem "$mem" -v 5 2>&1; echo "rc $?"
      done
      echo "== tokenize --tibasic $f"
      "$bin/velmora-cli" tokenize "$f" --program "$f.tib.prg" --tibasic -v 2 2>&1; echo "rc $?"
      echo "== check $f"; "$bin/velmora-cli" check "$f" 2>&1; echo "rc $?"
    done
    for f in *.a99; do
      echo "== ovra $f"; "$bin/ovra" "-I$f" "-O$f.obj" "-L$f.lst" -S -s -P 2>&1; echo "rc $?"
      echo "== ovra -R $f"; "$bin/ovra" "-I$f" "-O$f.R.obj" "-L$f.R.lst" -R -S -s 2>&1; echo "rc $?"
      for form in image cart bin xb; do
        echo "== ovra -F $form $f"; "$bin/ovra" "-I$f" -R -F "$form" "-O$f.$form" 2>&1; echo "rc $?"
      done
    done
  } >"$out/console.txt"
  # The two runs differ in the names of their folders only.
  sed -i -e "s#$out#OUT#g" -e "s#$bin#BIN#g" "$out/console.txt"
}

run_all "$old" "$work/old"
run_all "$new" "$work/new"
if diff -r "$work/old" "$work/new" >"$work/diff.txt"; then
  echo "same: $(find "$work/new" -type f | wc -l) files from $(ls "$inputs" | wc -l) inputs"
  exit 0
fi
echo "DIFFERENT:"
head -100 "$work/diff.txt"
exit 1
