# The web version: tubesort.js + tubesort.wasm + tubesort.data (the content), and the page that
# hosts them, in the build folder's `web/`. The content comes from a native build's asset folder
# (TUBESORT_WEB_ASSETS), since the build's content tools run on the host.
set(TUBESORT_WEB_ASSETS "" CACHE PATH "A native build's asset folder (build/assets), packaged into the page's data file")
if(NOT TUBESORT_WEB_ASSETS OR NOT EXISTS "${TUBESORT_WEB_ASSETS}/ItemConfigs")
  message(FATAL_ERROR "TUBESORT_WEB_ASSETS must name a native build's asset folder (cmake --build build --target assets)")
endif()
set(web_out "${CMAKE_BINARY_DIR}/web")

add_executable(tubesort main.cpp DemoScene.cpp DemoUI.cpp web/PageTestHook.cpp)
target_link_libraries(tubesort PRIVATE game_app)
set_target_properties(tubesort PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${web_out}")
target_link_options(tubesort PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  # The content package is LZ4-compressed and read back a block at a time as files are opened:
  # the level files and fonts shrink to a fraction (the pictures are compressed already), and
  # the page keeps only the compressed package in memory. Packaged files are read-only, as the
  # game's content is.
  -sLZ4=1
  # SDL's sound asks for runtime functions this emscripten leaves out by default (read from a
  # file: their names begin with a dollar sign, which no shell quoting carries through).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/runtime-functions.json"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString','FS','IDBFS','addRunDependency','removeRunDependency']"
  "-sEXPORTED_FUNCTIONS=['_main','_eng_page_visibility','_eng_page_leave','_tubesort_test_state']"
  --preload-file "${TUBESORT_WEB_ASSETS}@/assets"
  "--exclude-file=*CMakeFiles*" "--exclude-file=*cmake_install.cmake")
# The page and its script sit beside the program.
foreach(page_file index.html page.js page.css)
  add_custom_command(TARGET tubesort POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_CURRENT_SOURCE_DIR}/web/${page_file}" "${web_out}/${page_file}"
    VERBATIM)
endforeach()
# The content is packaged when the program links: relink when it changes.
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS "${TUBESORT_WEB_ASSETS}/*")
list(FILTER web_content EXCLUDE REGEX "/CMakeFiles/")
set_property(TARGET tubesort APPEND PROPERTY LINK_DEPENDS ${web_content})
