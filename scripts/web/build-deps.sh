#!/usr/bin/env bash
# Builds the libraries the web version links (SDL2, SDL2_ttf, SDL2_image, SDL2_mixer, FreeType,
# SQLite, Ogg, Vorbis) with emscripten, from Debian's source packages, into a cache outside the
# build folder. A second run with the same script and compiler finds the cache and builds nothing.
#
# Prints the install prefix on its last line. TUBESORT_WEB_CACHE moves the cache
# (default: ${XDG_CACHE_HOME:-~/.cache}/tubesort-web).
set -euo pipefail
jobs=$(nproc)

# The cache key: the recipe's version (raise it when a build step below changes) and the compiler.
recipe_version=1
compiler_version=$(emcc --version | head -n 1)
key=$(echo "$recipe_version $compiler_version" | sha256sum | cut -c1-16)
cache="${TUBESORT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tubesort-web}"
prefix="$cache/deps-$key"
if [ -f "$prefix/.complete" ]; then
  echo "web libraries: cached in $prefix" >&2
  echo "$prefix"
  exit 0
fi

work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
start=$(date +%s)

# One `apt-get source` per package: a package whose newest version has no source in the
# configured lists would make a call naming several packages fail for all of them.
fetch() {
  local package=$1
  (cd "$work" && apt-get source -qq "$package" >/dev/null 2>"$work/$package.fetch.log") || {
    cat "$work/$package.fetch.log" >&2
    echo "web libraries: could not fetch the Debian source of $package (deb-src lines missing? run scripts/install-deps.sh web)" >&2
    exit 1
  }
}

# source_dir PREFIX: the unpacked folder of a source package.
source_dir() {
  find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n 1
}

cmake_build() {
  local name=$1 src=$2
  shift 2
  echo "web libraries: building $name" >&2
  emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.configure.log" 2>&1 || { tail -n 40 "$work/$name.configure.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j "$jobs" >"$work/$name.build.log" 2>&1 || { tail -n 40 "$work/$name.build.log" >&2; exit 1; }
  cmake --install "$work/build-$name" >/dev/null
}

for package in libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer sqlite3 libogg libvorbis; do
  fetch "$package"
done

cmake_build sdl2 "$(source_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_TEST=OFF
cmake_build freetype "$(source_dir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_build sdl2_ttf "$(source_dir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
cmake_build sdl2_image "$(source_dir libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF
cmake_build sdl2_mixer "$(source_dir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF
cmake_build ogg "$(source_dir libogg)" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
cmake_build vorbis "$(source_dir libvorbis)" -DBUILD_TESTING=OFF

# SQLite's Debian source is the full tree: generate the one-file amalgamation with the host's
# tools, then compile that file for the web without threads.
echo "web libraries: building sqlite" >&2
sqlite_src="$(source_dir sqlite3)"
mkdir -p "$work/build-sqlite"
(cd "$work/build-sqlite" && "$sqlite_src/configure" >configure.log 2>&1 && make sqlite3.c >make.log 2>&1) || {
  tail -n 40 "$work/build-sqlite/"*.log >&2
  exit 1
}
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
  -c "$work/build-sqlite/sqlite3.c" -o "$work/build-sqlite/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$work/build-sqlite/sqlite3.o"
cp "$work/build-sqlite/sqlite3.h" "$work/build-sqlite/sqlite3ext.h" "$prefix/include/"

# nlohmann/json is headers only; the web compiler does not search the host's /usr/include.
cp -r /usr/include/nlohmann "$prefix/include/"

rm -rf "$work"
touch "$prefix/.complete"
# Libraries of an older recipe or compiler are no longer used.
find "$cache" -maxdepth 1 -mindepth 1 \( -name 'deps-*' -o -name 'work-*' \) ! -name "deps-$key" -exec rm -rf {} +
echo "web libraries: built in $(($(date +%s) - start)) s into $prefix" >&2
echo "$prefix"
