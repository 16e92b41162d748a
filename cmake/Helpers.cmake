# tubesort_library(NAME DIR [EXCLUDE subdir ...] [DEPS ...]): a static library of every .cpp
# below DIR, leaving out the EXCLUDEd subfolders (which are libraries of their own).
# New files join without editing CMake.
function(tubesort_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${dir}/*.h")
  foreach(sub ${ARG_EXCLUDE})
    get_filename_component(abs "${dir}/${sub}" ABSOLUTE)
    list(FILTER srcs EXCLUDE REGEX "^${abs}/")
    list(FILTER headers EXCLUDE REGEX "^${abs}/")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  tubesort_check_headers(${name} HEADERS ${headers} LINK ${name})
endfunction()

# tubesort_check_headers(NAME HEADERS h... LINK lib...): with TUBESORT_HEADER_CHECK on, every
# header is compiled on its own (included twice, so a missing #pragma once shows too) in one
# generated .cpp per header, with the include paths and definitions of the LINKed libraries.
# A header that leans on what its includer happened to include first breaks the build.
function(tubesort_check_headers name)
  if(NOT TUBESORT_HEADER_CHECK)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "HEADERS;LINK" ${ARGN})
  set(checks "")
  foreach(header ${ARG_HEADERS})
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${header}")
    set(check "${CMAKE_BINARY_DIR}/header-check/${relative}.cpp")
    file(CONFIGURE OUTPUT "${check}" CONTENT "#include \"${relative}\"\n#include \"${relative}\"\n")
    list(APPEND checks "${check}")
  endforeach()
  if(checks)
    add_library(${name}_header_check OBJECT ${checks})
    target_link_libraries(${name}_header_check PRIVATE ${ARG_LINK})
  endif()
endfunction()

# tubesort_test(NAME DEPS...): one test executable of every .cpp in the calling folder, linked
# with the shared test helpers (tests/support), registered with ctest. Tests run from the build
# folder, where the assets are. The engine reads its variables under the prefix of the running
# program: the game's (TUBESORT_) and, for code tested without the game's identity, the engine's
# neutral one (GAME_), so both are set.
function(tubesort_test name)
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT srcs)
    return()  # a folder still being written
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} test_support GTest::gtest GTest::gtest_main Threads::Threads)
  file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  tubesort_check_headers(${name} HEADERS ${headers} LINK ${ARGN} test_support GTest::gtest Threads::Threads)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    ENVIRONMENT "LC_ALL=C.UTF-8;TUBESORT_ASSETS=${CMAKE_BINARY_DIR}/assets;TUBESORT_DATA_DIR=${CMAKE_BINARY_DIR}/test-data/${name};TUBESORT_HEADLESS=1;GAME_ASSETS=${CMAKE_BINARY_DIR}/assets;GAME_DATA_DIR=${CMAKE_BINARY_DIR}/test-data/${name};GAME_HEADLESS=1;SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endfunction()

# tubesort_bench(NAME DEPS...): one Google Benchmark executable of every .cpp in the calling folder.
function(tubesort_bench name)
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark benchmark::benchmark_main)
  file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  tubesort_check_headers(${name} HEADERS ${headers} LINK ${ARGN} benchmark::benchmark)
endfunction()
