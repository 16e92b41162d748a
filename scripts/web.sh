#!/usr/bin/env bash
# Builds the web version and serves it on 127.0.0.1 (printing the address).
#
#   scripts/web.sh [--build-only] [--port N]
#
# The program, its script and its content together must stay within 10.5 MB before compression
# (the download a phone makes); a larger build fails. The shop, the reward screens, the calendar
# and the developer tools took it past the earlier 10 MB; the theme pictures (1.1 MB) are where
# the next saving lies.
#
# The libraries come from Debian's source packages, built once into a cache outside the build
# folder (scripts/web/build-deps.sh); the content comes from the native build's asset folder
# (build/assets), since the tools that draw and encode it run on this machine. The page, the
# program and its data land in build-web/web/.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: $0 [--build-only] [--port N]" >&2; }
serve=1
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --port)
      [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] && [ "$2" -ge 1 ] && [ "$2" -le 65535 ] || { usage; exit 2; }
      port=$2
      shift
      ;;
    -h | --help) usage; exit 0 ;;
    *) usage; exit 2 ;;
  esac
  shift
done

bash scripts/install-deps.sh web
# Debian's emscripten finds its node modules in Debian's folder, also under another node.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
jobs=$(nproc)

deps=$(bash scripts/web/build-deps.sh | tail -n 1)

echo "== content (native build's assets)"
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target assets -j "$jobs" >/dev/null

echo "== web build"
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DTUBESORT_WERROR=ON \
  -DTUBESORT_WEB_DEPS="$deps" -DTUBESORT_WEB_ASSETS="$PWD/build/assets" >/dev/null
cmake --build build-web -j "$jobs"

out=build-web/web
total=0
for file in tubesort.wasm tubesort.js tubesort.data; do
  bytes=$(stat -c %s "$out/$file")
  zipped=$(gzip -9 -c "$out/$file" | wc -c)
  total=$((total + bytes))
  printf '  %-14s %9d bytes (%d gzipped)\n' "$file" "$bytes" "$zipped"
done
printf '  %-14s %9d bytes\n' "together" "$total"
budget=$((10500 * 1000))
if [ "$total" -gt "$budget" ]; then
  echo "web version: $total bytes, over the $budget-byte budget" >&2
  exit 1
fi

[ "$serve" = 1 ] || exit 0
echo "Serving the web version at http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
