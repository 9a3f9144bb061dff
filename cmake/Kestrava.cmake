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

add_library(kestrava_options INTERFACE)
target_compile_options(kestrava_options INTERFACE -Wall -Wextra -ffp-contract=off)
target_include_directories(kestrava_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
if(KESTRAVA_WERROR)
  target_compile_options(kestrava_options INTERFACE -Werror)
endif()
if(KESTRAVA_SANITIZE)
  # g++ 12 reports false "may be used uninitialized" warnings inside the standard library
  # (std::function, std::regex) when the sanitizers are on; the dev preset keeps the warning.
  target_compile_options(kestrava_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
    -Wno-maybe-uninitialized)
  target_link_options(kestrava_options INTERFACE -fsanitize=address,undefined)
endif()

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
endfunction()

# kestrava_test_area(<area> <dir> DEPS ...)
# The tests of one area: <area>_tests (label unit) from every *.cpp below <dir>,
# except *.render.cpp (into <area>_render_tests, label render) and *.e2e.cpp
# (into <area>_e2e_tests, label e2e).
function(kestrava_test_area area dir)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(unit ${all})
  list(FILTER unit EXCLUDE REGEX "\\.(render|e2e)\\.cpp$")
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
    target_compile_definitions(${exe} PRIVATE
      KESTRAVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      KESTRAVA_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(${exe}
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${kind} TIMEOUT 120
      ENVIRONMENT "KESTRAVA_HEADLESS=1;SDL_VIDEODRIVER=offscreen")
  endforeach()
endfunction()
