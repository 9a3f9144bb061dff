# Shared build settings and helpers for the Kestrava targets.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(LUA51 REQUIRED IMPORTED_TARGET lua5.1)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(MOJOSHADER REQUIRED IMPORTED_TARGET mojoshader)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)
# Sound output (platform/sound): OpenAL Soft for the device, libsndfile for WAV and Ogg Vorbis.
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(HANGUL REQUIRED IMPORTED_TARGET libhangul)
# Web pages (platform/web): libcurl fetches, litehtml lays out and the page draws itself.
# The shared litehtml target carries neither its include folder nor the UTF-8 switch it was
# built with, so both are given here.
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
find_package(litehtml CONFIG REQUIRED)
add_library(kestrava_litehtml INTERFACE)
target_link_libraries(kestrava_litehtml INTERFACE litehtml)
target_compile_definitions(kestrava_litehtml INTERFACE LITEHTML_UTF8)

add_library(kestrava_options INTERFACE)
target_compile_options(kestrava_options INTERFACE -Wall -Wextra -ffp-contract=off)
target_include_directories(kestrava_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
if(KESTRAVA_WERROR)
  target_compile_options(kestrava_options INTERFACE -Werror)
endif()
# A local that hides a member, a parameter or an outer local is one name for two things.
if(KESTRAVA_WSHADOW)
  target_compile_options(kestrava_options INTERFACE -Wshadow)
endif()
# The sanitizers the test executables' own sources are compiled with (KESTRAVA_SANITIZE builds).
# The ci preset gives them AddressSanitizer alone: UndefinedBehaviorSanitizer's checks on the
# tests' own code (their assertion macros and tables of cases) took 40 % of its compile time,
# while the libraries under test, where the checks look at the program's own code, keep both.
# Every executable still links both runtimes.
set(KESTRAVA_TEST_SANITIZE "address,undefined" CACHE STRING "Sanitizers of the test executables' own sources")
if(KESTRAVA_SANITIZE)
  # g++ 12 reports false "may be used uninitialized" warnings inside the standard library
  # (std::function, std::regex) when the sanitizers are on; the dev preset keeps the warning.
  # clang (the fuzz targets' compiler) has no such warning and would name the option unknown.
  # The test executables' own sources (targets with KESTRAVA_TEST_CODE set) take the sanitizers
  # of KESTRAVA_TEST_SANITIZE; the libraries under test always take both.
  set(sanitize_own "-fsanitize=${KESTRAVA_TEST_SANITIZE}")
  string(REPLACE "," "$<COMMA>" sanitize_own "${sanitize_own}")
  target_compile_options(kestrava_options INTERFACE
    $<IF:$<BOOL:$<TARGET_PROPERTY:KESTRAVA_TEST_CODE>>,${sanitize_own},-fsanitize=address$<COMMA>undefined>
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
  target_link_options(kestrava_options INTERFACE -fsanitize=address,undefined)
endif()

# A program optimised from a profile of a training run (tools/build-release.sh makes it).
# KESTRAVA_PROFILE "generate" builds code that counts its branches and calls, and every run
# adds its counts to KESTRAVA_PROFILE_DIR; "use" compiles from those counts. The count files
# are named after each object's path below its build folder, so those of the training build
# (build/training) meet the objects of the release build (build/release). Code the training
# never ran is optimised as without a profile, and an object without counts (a source the
# training program does not link) is compiled as without one.
set(KESTRAVA_PROFILE "" CACHE STRING "generate, use or empty: the build's part in a profile-driven build")
set(KESTRAVA_PROFILE_DIR "" CACHE PATH "The folder of the training run's counts")
if(KESTRAVA_PROFILE STREQUAL "generate")
  target_compile_options(kestrava_options INTERFACE -fprofile-generate=${KESTRAVA_PROFILE_DIR}
    -fprofile-update=atomic -fprofile-prefix-path=${PROJECT_BINARY_DIR})
  target_link_options(kestrava_options INTERFACE -fprofile-generate)
elseif(KESTRAVA_PROFILE STREQUAL "use")
  # The warnings drawn from the ranges of values the optimiser sees after inlining: where the
  # counts shape the inlining, g++ 12 reports false ones (overflows of std::string's copies by
  # 2^63 bytes and more, a null argument of a literal's lazily made copy), other ones after
  # every training run. The training build compiles the same sources at the same level with
  # them on.
  set(range_warnings -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds -Wno-restrict
    -Wno-format-overflow)
  target_compile_options(kestrava_options INTERFACE -fprofile-use=${KESTRAVA_PROFILE_DIR}
    -fprofile-partial-training -fprofile-prefix-path=${PROJECT_BINARY_DIR} -Wno-missing-profile
    ${range_warnings})
  target_link_options(kestrava_options INTERFACE ${range_warnings})
elseif(NOT KESTRAVA_PROFILE STREQUAL "")
  message(FATAL_ERROR "KESTRAVA_PROFILE is generate, use or empty, not \"${KESTRAVA_PROFILE}\"")
endif()

option(KESTRAVA_UNITY "Unity builds: the sources of one folder are compiled together, a few at a time" OFF)
set(KESTRAVA_UNITY_BATCH 8 CACHE STRING "How many sources of one folder a unity batch takes at most")
option(KESTRAVA_PCH "Precompiled headers for the standard library and GoogleTest" OFF)
# Extra compile options for the test executables' own sources (not the libraries they test).
# The ci preset compiles them without optimisation: their tables of cases and assertion macros
# take the optimiser three to four times as long as at -O1, while the time the tests run is
# spent in the libraries, which keep the build type's options.
set(KESTRAVA_TEST_COMPILE_OPTIONS "" CACHE STRING "Compile options added to the test executables' own sources")

# The standard headers that most translation units include.
set(KESTRAVA_PCH_STD <algorithm> <array> <atomic> <cstdint> <cstdio> <cstdlib> <cstring> <functional>
  <map> <memory> <mutex> <string> <string_view> <unordered_map> <utility> <vector>)

# The build's own paths stay out of what the compiler sees, so that a clone at any path (a CI
# run, a second worktree) compiles from the cache entries another one made: ccache rewrites the
# absolute paths below the source folder into relative ones (CCACHE_BASEDIR), the unity batches
# include their sources by relative path (kestrava_unity), debug information and __FILE__ name
# files relative to the source folder, and the test executables find the source and build
# folders at run time (tests/support/SourceTree.cpp). The build folder is expected inside the
# source folder (build/<preset>), as the presets make it.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
if(CCACHE_PROGRAM)
  set(ccache_settings "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}")
  if(KESTRAVA_PCH)
    # ccache reuses results compiled with a precompiled header only when it may ignore the
    # header's own defines and time stamps; -fpch-preprocess lets it hash the preprocessed
    # output with the header in place. A fresh clone's files all have new time stamps.
    list(APPEND ccache_settings
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(kestrava_options INTERFACE -fpch-preprocess)
    endif()
  endif()
  # Set here so that a fresh checkout needs no ccache setup.
  set(launcher ${CMAKE_COMMAND} -E env ${ccache_settings} ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

# kestrava_unity(<target>)
# Puts the target's sources into unity batches that never mix folders: at most
# KESTRAVA_UNITY_BATCH sources of one folder per batch, so names local to a file can only
# meet names of files beside it. Call from the directory that made the target.
# The batch files (<binary dir>/unity/<target>/<folder>_<n>.cxx) include their sources by their
# path in the source folder, found through -iquote: two clones at two paths give ccache the same
# input, and the code's file names are the same in every build folder (the profile-driven build
# matches its counts to functions by those names).
# Sources marked SKIP_UNITY_BUILD_INCLUSION, or with compile options or definitions of their
# own, are compiled alone.
function(kestrava_unity target)
  if(NOT KESTRAVA_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(SORT sources)
  set(batch_dir ${CMAKE_CURRENT_BINARY_DIR}/unity/${target})
  set(kept "")
  set(keys "")
  foreach(src IN LISTS sources)
    get_source_file_property(skip ${src} SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(own_options ${src} COMPILE_OPTIONS)
    get_source_file_property(own_definitions ${src} COMPILE_DEFINITIONS)
    get_source_file_property(own_flags ${src} COMPILE_FLAGS)
    if(NOT src MATCHES "\\.(cpp|cc)$" OR skip OR own_options OR own_definitions OR own_flags)
      list(APPEND kept ${src})
      continue()
    endif()
    get_filename_component(path ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(folder ${path} DIRECTORY)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR batch "${count_${key}} / ${KESTRAVA_UNITY_BATCH}")
    math(EXPR count_${key} "${count_${key}} + 1")
    set(name "${key}_${batch}")
    if(NOT DEFINED text_${name})
      list(APPEND keys ${name})
      set(text_${name} "/* A unity batch of ${target}, written by kestrava_unity (cmake/Kestrava.cmake) */\n")
    endif()
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
    string(APPEND text_${name} "#include \"${relative}\"\n")
  endforeach()
  foreach(name IN LISTS keys)
    set(file ${batch_dir}/${name}.cxx)
    set(old "")
    if(EXISTS ${file})
      file(READ ${file} old)
    endif()
    if(NOT old STREQUAL text_${name})
      file(WRITE ${file} "${text_${name}}")
    endif()
    list(APPEND kept ${file})
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept})
  target_compile_options(${target} PRIVATE "SHELL:-iquote \"${PROJECT_SOURCE_DIR}\"")
  # In a batch every source but the batch file counts as a header to g++, which then
  # flags classes whose members use a file-local type; that holds only within one file.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# kestrava_pch(<target> [headers...])
function(kestrava_pch target)
  if(KESTRAVA_PCH)
    target_precompile_headers(${target} PRIVATE ${KESTRAVA_PCH_STD} ${ARGN})
  endif()
endfunction()

# kestrava_area(<name> <dir> [EXCLUDE files...] [DEPS targets...])
# One static library per source area, made of every .cpp below <dir>.
function(kestrava_area name dir)
  cmake_parse_arguments(A "" "" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  foreach(ex IN LISTS A_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC kestrava_options ${A_DEPS})
  kestrava_unity(${name})
  kestrava_pch(${name})
endfunction()

# kestrava_test_area(<area> <dir> DEPS ...)
# The tests of one area: <area>_tests (label unit) from every *.cpp below <dir>,
# except *.render.cpp (into <area>_render_tests, label render), *.e2e.cpp
# (into <area>_e2e_tests, label e2e) and *.tsan.cpp (only in the ThreadSanitizer target that
# lists it).
function(kestrava_test_area area dir)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(unit ${all})
  list(FILTER unit EXCLUDE REGEX "\\.(render|e2e|tsan)\\.cpp$")
  set(render ${all})
  list(FILTER render INCLUDE REGEX "\\.render\\.cpp$")
  set(e2e ${all})
  list(FILTER e2e INCLUDE REGEX "\\.e2e\\.cpp$")
  foreach(kind unit render e2e)
    if(NOT ${kind})
      continue()
    endif()
    if(kind STREQUAL "unit")
      set(exe ${area}_tests)
    else()
      set(exe ${area}_${kind}_tests)
    endif()
    add_executable(${exe} ${${kind}})
    target_link_libraries(${exe} PRIVATE ${A_DEPS} kestrava_test_support GTest::gtest GTest::gmock)
    target_compile_options(${exe} PRIVATE ${KESTRAVA_TEST_COMPILE_OPTIONS})
    set_property(TARGET ${exe} PROPERTY KESTRAVA_TEST_CODE ON)
    kestrava_unity(${exe})
    kestrava_pch(${exe} <gtest/gtest.h> <gmock/gmock.h>)
    kestrava_test_suites(${exe} LABELS ${kind})
  endforeach()
endfunction()

# kestrava_test_suites(<exe> LABELS <label>)
# The CTest entries of <exe>: its suites in a few processes (named <exe>.<i>of<n>, each a run
# of whole suites in the executable's order), written after each link by
# cmake/GTestSuites.cmake; a failing entry's output names its failing cases. A process takes
# about KESTRAVA_TEST_SHARD_CASES_<LABEL> cases, 0 for each suite alone: render and end-to-end
# cases take seconds each (a device, a server, a program) and keep one suite a process.
set(KESTRAVA_TEST_SHARD_CASES_UNIT 150 CACHE STRING "Unit test cases per CTest entry")
set(KESTRAVA_TEST_SHARD_CASES_RENDER 0 CACHE STRING "Render test cases per CTest entry (0: one suite)")
set(KESTRAVA_TEST_SHARD_CASES_E2E 0 CACHE STRING "End-to-end test cases per CTest entry (0: one suite)")
set(KESTRAVA_TEST_MAX_SHARDS 8 CACHE STRING "CTest entries of one test executable at most")
# The cores an entry keeps busy, which CTest counts against -j. An end-to-end entry runs the
# program (its loader and sound threads among them) beside a test server: measured alone on two
# cores, each suite keeps 1.05-1.3 cores busy (user and system time over wall time), so two of
# them, or one beside a unit run, share a two-core machine without waiting on each other; the
# frame-time bounds they judge are thread times or hold only while the machine's load allows
# (support/MachineLoad.h).
set(KESTRAVA_TEST_PROCESSORS_E2E 1 CACHE STRING "Cores an end-to-end CTest entry keeps busy")
# CTest starts the entries of the highest COST first. A build that has not run its tests yet has
# no timings of its own (CTest keeps them in Testing/Temporary/CTestCostData.txt), so an entry's
# cost is its expected seconds: the suite's seconds below where it is a long one (measured in a
# run of -j2 on two cores), else its cases times the milliseconds a case of its label takes. With the longest
# entries first a run of -j2 does not end on one long entry beside an idle core.
set(KESTRAVA_TEST_CASE_MS_UNIT 20)
set(KESTRAVA_TEST_CASE_MS_RENDER 1000)
set(KESTRAVA_TEST_CASE_MS_E2E 2000)
set(KESTRAVA_TEST_SUITE_SECONDS
    "HostileServer=180,PlayE2eTest=90,KestravaProgram=60,SampleWorldPlay=57,SceneInSightProgram=35")
function(kestrava_test_suites exe)
  cmake_parse_arguments(A "" "LABELS" "" ${ARGN})
  string(TOUPPER "${A_LABELS}" label)
  set(shard_cases ${KESTRAVA_TEST_SHARD_CASES_${label}})
  if(shard_cases STREQUAL "")
    set(shard_cases ${KESTRAVA_TEST_SHARD_CASES_UNIT})
  endif()
  set(processors ${KESTRAVA_TEST_PROCESSORS_${label}})
  if(processors STREQUAL "")
    set(processors 1)
  endif()
  set(case_ms ${KESTRAVA_TEST_CASE_MS_${label}})
  if(case_ms STREQUAL "")
    set(case_ms ${KESTRAVA_TEST_CASE_MS_UNIT})
  endif()
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites.cmake)
  add_custom_command(TARGET ${exe} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
      -D EXE=$<TARGET_FILE:${exe}>
      -D NAME=${exe}
      -D LABELS=${A_LABELS}
      -D WORKDIR=${CMAKE_CURRENT_BINARY_DIR}
      -D OUT=${list_file}
      -D SUPPRESSIONS=${PROJECT_SOURCE_DIR}/tests/lsan.supp
      -D SHARD_CASES=${shard_cases}
      -D MAX_SHARDS=${KESTRAVA_TEST_MAX_SHARDS}
      -D PROCESSORS=${processors}
      -D CASE_MS=${case_ms}
      -D SUITE_SECONDS=${KESTRAVA_TEST_SUITE_SECONDS}
      -P ${PROJECT_SOURCE_DIR}/cmake/GTestSuites.cmake
    BYPRODUCTS ${list_file}
    VERBATIM)
  # Until the executable is built, CTest shows one entry that says so.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS [==[${list_file}]==])\n"
    "  include([==[${list_file}]==])\n"
    "else()\n"
    "  add_test(${exe}_NOT_BUILT ${exe}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
