# Run after a test executable links: lists its GoogleTest suites and writes into OUT the CTest
# entries that run them, which CTest reads through TEST_INCLUDE_FILES. A process start of a
# sanitized executable (its runtime, the GL driver) costs far more than most suites, so an
# executable runs as few processes as keep the machine's cores busy: one per SHARD_CASES cases,
# at most MAX_SHARDS. Entry <exe>.<i>of<n> runs the i-th of n runs of whole suites that follow
# each other in the executable's order (--gtest_filter=A.*:B.*:...), each suite as in a run of
# the whole executable. SHARD_CASES 0 runs each suite alone, as entry <exe>.<Suite> (the render
# and end-to-end suites: they take seconds each, and their devices, servers and programs keep
# process-wide state that the suites do not all put back). A failing entry's output names its
# failing cases.
#   -D EXE=<path> -D NAME=<exe name> -D LABELS=<label> -D WORKDIR=<dir> -D OUT=<file>
# An entry's COST is the seconds it is expected to take: a suite named in SUITE_SECONDS
# ("Suite=seconds,...") takes those, any other suite CASE_MS milliseconds a case.
#   -D SUPPRESSIONS=<file> -D SHARD_CASES=<n> -D MAX_SHARDS=<n> [-D PROCESSORS=<cores an entry keeps busy>]
#   [-D CASE_MS=<ms a case>] [-D SUITE_SECONDS=<Suite=seconds,...>]
if(NOT PROCESSORS)
  set(PROCESSORS 1)
endif()
if(NOT CASE_MS)
  set(CASE_MS 50)
endif()
string(REPLACE "," ";" suite_seconds "${SUITE_SECONDS}")
foreach(pair IN LISTS suite_seconds)
  if(pair MATCHES "^([^=]+)=([0-9]+)$")
    set(seconds_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  endif()
endforeach()
set(ENV{KESTRAVA_HEADLESS} 1)
set(ENV{SDL_VIDEODRIVER} offscreen)
execute_process(COMMAND ${EXE} --gtest_list_tests
  WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors
  TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${result}):\n${output}\n${errors}")
endif()

string(REPLACE ";" "\\;" output "${output}")
string(REPLACE "\n" ";" lines "${output}")
set(suites "")
set(cases 0)
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with '.', optionally followed by
  # "  # TypeParam = ..." for typed suites; case lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite ${CMAKE_MATCH_1})
    list(APPEND suites ${suite})
    set(cases_${suite} 0)
  elseif(line MATCHES "^  [^ ]" AND suites)
    math(EXPR cases_${suite} "${cases_${suite}} + 1")
    math(EXPR cases "${cases} + 1")
  endif()
endforeach()
if(NOT suites)
  message(FATAL_ERROR "${EXE} lists no test suites")
endif()
foreach(suite IN LISTS suites)
  if(DEFINED seconds_${suite})
    set(cost_${suite} ${seconds_${suite}})
  else()
    math(EXPR cost_${suite} "(${cases_${suite}} * ${CASE_MS} + 999) / 1000")
  endif()
endforeach()

set(script "# Made by GTestSuites.cmake from ${EXE} --gtest_list_tests: ${cases} cases\n")
macro(add_entry test filter cost)
  # CTest starts the entries with the highest cost first: the longest runs.
  string(APPEND script
    "add_test([=[${test}]=] [==[${EXE}]==] [=[--gtest_filter=${filter}]=] --gtest_color=no)\n"
    "set_tests_properties([=[${test}]=] PROPERTIES LABELS ${LABELS} TIMEOUT 600 COST ${cost} PROCESSORS ${PROCESSORS}"
    " WORKING_DIRECTORY [==[${WORKDIR}]==]"
    " ENVIRONMENT \"KESTRAVA_HEADLESS=1;SDL_VIDEODRIVER=offscreen;LSAN_OPTIONS=suppressions=${SUPPRESSIONS}\")\n")
endmacro()

if(SHARD_CASES EQUAL 0)
  # Each suite alone: <exe>.<Suite>.
  foreach(suite IN LISTS suites)
    add_entry("${NAME}.${suite}" "${suite}.*" ${cost_${suite}})
  endforeach()
  file(WRITE ${OUT}.new "${script}")
  file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
  file(REMOVE ${OUT}.new)
  return()
endif()

math(EXPR shards "(${cases} + ${SHARD_CASES} - 1) / ${SHARD_CASES}")
if(shards GREATER MAX_SHARDS)
  set(shards ${MAX_SHARDS})
endif()
if(shards LESS 1)
  set(shards 1)
endif()
# Whole suites in order, a new run once the cases so far reach the next share of the total.
set(index 1)
set(done 0)
set(filter "")
set(run_cost 0)
list(LENGTH suites count)
set(position 0)
foreach(suite IN LISTS suites)
  math(EXPR position "${position} + 1")
  if(filter)
    string(APPEND filter ":")
  endif()
  string(APPEND filter "${suite}.*")
  math(EXPR done "${done} + ${cases_${suite}}")
  math(EXPR run_cost "${run_cost} + ${cost_${suite}}")
  math(EXPR share "${cases} * ${index} / ${shards}")
  if((done GREATER_EQUAL share AND index LESS shards) OR position EQUAL count)
    add_entry("${NAME}.${index}of${shards}" "${filter}" ${run_cost})
    math(EXPR index "${index} + 1")
    set(filter "")
    set(run_cost 0)
  endif()
endforeach()
math(EXPR made "${index} - 1")
string(REPLACE "of${shards}]" "of${made}]" script "${script}")
file(WRITE ${OUT}.new "${script}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
