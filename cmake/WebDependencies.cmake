# The web version's libraries: built with emscripten from Debian's source packages by
# scripts/web/build-deps.sh into TUBESORT_WEB_DEPS. They take the names of the native
# libraries' targets, so the rest of the build is the same for both.
#
# Every library is linked by its full path: this emscripten turns `-lSDL2_mixer` and the like
# into requests for its own downloadable ports.
set(TUBESORT_WEB_DEPS "" CACHE PATH "Install prefix of the web libraries (printed by scripts/web/build-deps.sh)")
if(NOT TUBESORT_WEB_DEPS OR NOT EXISTS "${TUBESORT_WEB_DEPS}/.complete")
  message(FATAL_ERROR "TUBESORT_WEB_DEPS must name the folder scripts/web/build-deps.sh prints")
endif()
set(web_lib "${TUBESORT_WEB_DEPS}/lib")
set(web_include "${TUBESORT_WEB_DEPS}/include")

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# web_library(TARGET INCLUDES... LIBS...): an imported interface target of static archives.
function(web_library target)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;DEPS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(paths "")
  foreach(lib ${ARG_LIBS})
    if(NOT EXISTS "${web_lib}/${lib}")
      message(FATAL_ERROR "web library missing: ${web_lib}/${lib}")
    endif()
    list(APPEND paths "${web_lib}/${lib}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${paths};${ARG_DEPS}")
endfunction()

add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)  # the web version runs on one thread
web_library(nlohmann_json::nlohmann_json INCLUDES "${web_include}")
web_library(SQLite::SQLite3 INCLUDES "${web_include}" LIBS libsqlite3.a)
web_library(PkgConfig::SDL2 INCLUDES "${web_include};${web_include}/SDL2" LIBS libSDL2.a)
web_library(web_freetype INCLUDES "${web_include}/freetype2" LIBS libfreetype.a)
web_library(PkgConfig::SDL2_TTF INCLUDES "${web_include}/SDL2" LIBS libSDL2_ttf.a DEPS web_freetype PkgConfig::SDL2)
web_library(PkgConfig::SDL2_IMAGE INCLUDES "${web_include}/SDL2" LIBS libSDL2_image.a DEPS PkgConfig::SDL2)
web_library(PkgConfig::SDL2_MIXER INCLUDES "${web_include}/SDL2" LIBS libSDL2_mixer.a DEPS PkgConfig::SDL2)
web_library(PkgConfig::VORBISFILE INCLUDES "${web_include}" LIBS libvorbisfile.a libvorbis.a libogg.a)
# Web requests go through the browser's fetch (engine/core/Web.cpp), not libcurl.
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
# Requests are never cached in IndexedDB: without that, start-up would wait for a database.
set_target_properties(CURL::libcurl PROPERTIES INTERFACE_LINK_OPTIONS "-sFETCH=1;-sFETCH_SUPPORT_INDEXEDDB=0")

# Both toolchains build the same C++ with exceptions on; the web one needs to be told.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The page downloads the program: link-time optimisation drops what no path reaches (the
# build type is MinSizeRel, see scripts/web.sh).
add_compile_options(-flto)
add_link_options(-flto)
# Coroutines resume each other through tail calls (symmetric transfer).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
