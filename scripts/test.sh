#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal build, and a
# build with AddressSanitizer and UndefinedBehaviorSanitizer. Warnings are errors in both, and
# the normal build also compiles every header on its own. Then it builds the web version and
# plays it in headless Chromium (tests/web/browser-test.mjs). Last it builds the fuzz programs
# with clang and runs each for a few seconds over its seed corpus (scripts/fuzz.sh).
#
# TUBESORT_FUZZ_SECONDS sets those seconds per program (default 3; 0 skips the fuzz step).
# TUBESORT_CHECK_CYCLES=0 skips the check that the project's libraries depend on each other
# without cycles (on by default; a cycle fails the run once both builds have been tested).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh web fuzz
jobs=$(nproc)
failed=()

echo "== normal build (warnings are errors, every header compiled on its own)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUBESORT_WERROR=ON -DTUBESORT_HEADER_CHECK=ON >/dev/null
if [ "${TUBESORT_CHECK_CYCLES:-1}" != "0" ]; then
  echo "== library dependency cycles"
  python3 scripts/check_library_cycles.py build || failed+=("library dependency cycles")
fi
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer, warnings are errors)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTUBESORT_SANITIZE=ON -DTUBESORT_BENCH=OFF \
  -DTUBESORT_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== web version (built with emscripten, played in headless Chromium)"
if bash scripts/web.sh --build-only; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  node tests/web/browser-test.mjs --web build-web/web --native build/app/tubesort || failed+=("browser test")
else
  failed+=("web build")
fi

fuzz_seconds="${TUBESORT_FUZZ_SECONDS:-3}"
if [ "$fuzz_seconds" != "0" ]; then
  echo "== fuzz programs (clang, libFuzzer with AddressSanitizer + UndefinedBehaviorSanitizer, ${fuzz_seconds} s each)"
  FUZZ_BUILD_JOBS="$jobs" bash scripts/fuzz.sh "$fuzz_seconds" || failed+=("fuzz programs")
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "== failed: ${failed[*]}" >&2
  exit 1
fi
