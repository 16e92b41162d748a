#!/usr/bin/env bash
# Builds the fuzz programs with clang (fuzz/, libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS (default 60) over its seed corpus,
# then prints one line per program: runs, coverage (edges), corpus size and findings.
#
#   scripts/fuzz.sh [SECONDS]
#
# The corpus each run grows is kept in build-fuzz/corpus/<name>/ (the seeds in fuzz/corpus/
# stay as they are); a finding is kept as build-fuzz/findings/<name>-crash-... with its log in
# build-fuzz/logs/<name>.log. Exit status 1 when there is any finding.
# Needs clang and its runtimes: scripts/install-deps.sh fuzz
set -euo pipefail

seconds="${1:-60}"
jobs="${FUZZ_BUILD_JOBS:-4}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTUBESORT_FUZZ=ON -DTUBESORT_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_all

mkdir -p "$build/corpus" "$build/findings" "$build/logs"
total_findings=0
printf '%-20s %8s %12s %10s %10s %9s\n' target seconds runs coverage corpus findings
for source in "$root"/fuzz/*.cpp; do
  name="$(basename "$source" .cpp)"
  program="$build/fuzz/fuzz_$name"
  corpus="$build/corpus/$name"
  log="$build/logs/$name.log"
  mkdir -p "$corpus"
  # A slow input (more than FUZZ_TIMEOUT seconds, default 10) counts as a finding too.
  options=(-max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-10}" -print_final_stats=1
    -artifact_prefix="$build/findings/$name-")
  [ -f "$root/fuzz/$name.dict" ] && options+=(-dict="$root/fuzz/$name.dict")
  before=$(find "$build/findings" -name "$name-*" | wc -l)
  status=0
  "$program" "${options[@]}" "$corpus" "$root/fuzz/corpus/$name" >"$log" 2>&1 || status=$?
  after=$(find "$build/findings" -name "$name-*" | wc -l)
  findings=$((after - before))
  # A program that stops with an error but leaves no input behind still failed.
  [ "$status" != 0 ] && [ "$findings" = 0 ] && findings=1
  total_findings=$((total_findings + findings))
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  size=$(find "$corpus" -type f | wc -l)
  printf '%-20s %8s %12s %10s %10s %9s\n' "$name" "$seconds" "${runs:-?}" "${coverage:-?}" "$size" "$findings"
done
[ "$total_findings" = 0 ]
