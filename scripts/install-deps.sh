#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need.
# Safe to run again: it only asks apt for what is missing.
#
#   scripts/install-deps.sh        the native game, its tools and tests
#   scripts/install-deps.sh web    also the web version: emscripten, the tools that unpack and
#                                  prepare Debian's source packages (with deb-src lines for them),
#                                  Chromium and Node.js for the browser test
#   scripts/install-deps.sh fuzz   also clang and its libFuzzer and sanitizer runtimes, for the
#                                  fuzz build (scripts/fuzz.sh)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libogg-dev libvorbis-dev
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcpp-httplib-dev
  fonts-dejavu-core fonts-noto-cjk fonttools python3-fonttools
  libnotify-dev
  python3 xvfb xauth optipng
)
web=0
fuzz=0
for arg in "$@"; do
  case "$arg" in
    web) web=1 ;;
    fuzz) fuzz=1 ;;
    *) echo "usage: $0 [web] [fuzz]" >&2; exit 2 ;;
  esac
done
if [ "$web" = 1 ]; then
  packages+=(emscripten dpkg-dev tcl chromium ca-certificates)
  command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)
fi
[ "$fuzz" = 1 ] && packages+=(clang libclang-rt-14-dev zlib1g-dev)

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
updated=0

# The web libraries are built from Debian's source packages, which need deb-src lines.
if [ "$web" = 1 ] && ! grep -rqs '^\(Types:.*deb-src\|deb-src \)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "Adding Debian source lists (deb-src) for bookworm"
  $SUDO tee /etc/apt/sources.list.d/tubesort-sources.sources >/dev/null <<'LIST'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
LIST
  $SUDO apt-get update -qq
  updated=1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  [ "$updated" = 1 ] || $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
