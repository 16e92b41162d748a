#!/usr/bin/env bash
# Builds the libraries the web version links (SDL2, SDL2_ttf, SDL2_image, SDL2_mixer, FreeType,
# SQLite, Ogg, Vorbis) with emscripten, from Debian's source packages, into a cache outside the
# build folder. A second run with the same script and compiler finds the cache and builds nothing.
#
# Prints the install prefix on its last line. TUBESORT_WEB_CACHE moves the cache
# (default: ${XDG_CACHE_HOME:-~/.cache}/tubesort-web).
set -euo pipefail
jobs=$(nproc)

# Every library is optimised for size: the page downloads it.
# The cache key: the recipe's version (raise it when a build step below changes) and the compiler.
recipe_version=2
compiler_version=$(emcc --version | head -n 1)
key=$(echo "$recipe_version $compiler_version" | sha256sum | cut -c1-16)
cache="${TUBESORT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tubesort-web}"
prefix="$cache/deps-$key"
if [ -f "$prefix/.complete" ]; then
  echo "web libraries: cached in $prefix" >&2
  echo "$prefix"
  exit 0
fi

# An interrupted run keeps the libraries it finished (one stamp each) and goes on from there.
work="$cache/work-$key"
mkdir -p "$work" "$prefix/lib" "$prefix/include"
start=$(date +%s)

# step NAME COMMAND...: runs COMMAND unless an earlier run finished it.
step() {
  local name=$1
  shift
  [ -f "$prefix/.built-$name" ] && return 0
  echo "web libraries: building $name" >&2
  "$@"
  touch "$prefix/.built-$name"
}

# source_dir PREFIX: the unpacked folder of a source package.
source_dir() {
  find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n 1
}

# One `apt-get source` per package: a package whose newest version has no source in the
# configured lists would make a call naming several packages fail for all of them.
fetch() {
  local package=$1
  [ -n "$(source_dir "$package")" ] && return 0
  (cd "$work" && apt-get source -qq "$package" >/dev/null 2>"$work/$package.fetch.log") || {
    cat "$work/$package.fetch.log" >&2
    echo "web libraries: could not fetch the Debian source of $package (deb-src lines missing? run scripts/install-deps.sh web)" >&2
    exit 1
  }
}

cmake_build() {
  local name=$1 src=$2
  shift 2
  emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.configure.log" 2>&1 || { tail -n 40 "$work/$name.configure.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j "$jobs" >"$work/$name.build.log" 2>&1 || { tail -n 40 "$work/$name.build.log" >&2; exit 1; }
  cmake --install "$work/build-$name" >/dev/null
}

for package in libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer sqlite3 libogg libvorbis; do
  fetch "$package"
done

step sdl2 cmake_build sdl2 "$(source_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_TEST=OFF
step freetype cmake_build freetype "$(source_dir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
step sdl2_ttf cmake_build sdl2_ttf "$(source_dir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF
step sdl2_image cmake_build sdl2_image "$(source_dir libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF
step sdl2_mixer cmake_build sdl2_mixer "$(source_dir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF

# compile_archive ARCHIVE INCLUDE_DIR SOURCES...: one static archive from C files, in parallel.
compile_archive() {
  local archive=$1 include=$2
  shift 2
  local objects="$work/objects-$(basename "$archive" .a)"
  mkdir -p "$objects"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'emcc -Os -I"$1" -I"$2" -c "$3" -o "$0/$(basename "$3" .c).o"' "$objects" "$include" "$prefix/include" {}
  emar rcs "$prefix/lib/$archive" "$objects"/*.o
}

# Ogg and Vorbis: their configure checks cannot size types under this emscripten, and they
# need none: the sources are compiled as they are, with the one generated header written here.
build_ogg() {
  local src
  src="$(source_dir libogg)"
  mkdir -p "$prefix/include/ogg"
  cp "$src/include/ogg/ogg.h" "$src/include/ogg/os_types.h" "$prefix/include/ogg/"
  cat >"$prefix/include/ogg/config_types.h" <<'HEADER'
#ifndef __CONFIG_TYPES_H__
#define __CONFIG_TYPES_H__
#include <stdint.h>
typedef int16_t ogg_int16_t;
typedef uint16_t ogg_uint16_t;
typedef int32_t ogg_int32_t;
typedef uint32_t ogg_uint32_t;
typedef int64_t ogg_int64_t;
typedef uint64_t ogg_uint64_t;
#endif
HEADER
  compile_archive libogg.a "$src/include" "$src/src/bitwise.c" "$src/src/framing.c"
}

build_vorbis() {
  local src
  src="$(source_dir libvorbis)"
  mkdir -p "$prefix/include/vorbis"
  cp "$src/include/vorbis/codec.h" "$src/include/vorbis/vorbisfile.h" "$src/include/vorbis/vorbisenc.h" \
    "$prefix/include/vorbis/"
  local decoder=()
  for file in analysis bitrate block codebook envelope floor0 floor1 info lookup lpc lsp mapping0 mdct psy \
    registry res0 sharedbook smallft synthesis window; do
    decoder+=("$src/lib/$file.c")
  done
  compile_archive libvorbis.a "$src/lib" "${decoder[@]}"
  compile_archive libvorbisfile.a "$src/lib" "$src/lib/vorbisfile.c"
}
step ogg build_ogg
step vorbis build_vorbis

# SQLite's Debian source is the full tree: generate the one-file amalgamation with the host's
# tools, then compile that file for the web without threads.
build_sqlite() {
  local src
  src="$(source_dir sqlite3)"
  mkdir -p "$work/build-sqlite"
  (cd "$work/build-sqlite" && "$src/configure" >configure.log 2>&1 && make sqlite3.c >make.log 2>&1) || {
    tail -n 40 "$work/build-sqlite/"*.log >&2
    exit 1
  }
  # Sized for a download: features the game's store never uses are left out.
  emcc -Os -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_PROGRESS_CALLBACK \
    -DSQLITE_OMIT_AUTHORIZATION -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_GET_TABLE \
    -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_JSON -DSQLITE_DQS=0 -DSQLITE_MAX_EXPR_DEPTH=0 \
    -c "$work/build-sqlite/sqlite3.c" -o "$work/build-sqlite/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$work/build-sqlite/sqlite3.o"
  cp "$work/build-sqlite/sqlite3.h" "$work/build-sqlite/sqlite3ext.h" "$prefix/include/"
}
step sqlite build_sqlite

# nlohmann/json is headers only; the web compiler does not search the host's /usr/include.
cp -r /usr/include/nlohmann "$prefix/include/"

rm -rf "$work"
touch "$prefix/.complete"
# Libraries of an older recipe or compiler are no longer used.
find "$cache" -maxdepth 1 -mindepth 1 \( -name 'deps-*' -o -name 'work-*' \) ! -name "deps-$key" -exec rm -rf {} +
echo "web libraries: built in $(($(date +%s) - start)) s into $prefix" >&2
echo "$prefix"
