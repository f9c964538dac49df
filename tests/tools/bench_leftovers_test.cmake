# A benchmark run removes the folders it makes under the temporary directory (the
# ten-years database, the exports), also when it ends early because the database cannot
# be written.
#   cmake -DBENCH_DIR=<folder of the benchmark programs> -DWORK_DIR=<folder> -P bench_leftovers_test.cmake

cmake_minimum_required(VERSION 3.20)  # keeps the empty fields of the cases

set(failures "")

# name|program|benchmark|file size limit in 512-byte blocks (empty: none)|exit status
set(cases
  "day, a command read|quelmora_bench_day|BM_get_priorities$||0"
  "boards, notes moved and back|quelmora_bench_boards|BM_move_note_to_kanban_and_back$||0"
  "exchange, a CSV export|quelmora_bench_exchange|BM_export_csv$||0"
  "day, a disk too small for the database|quelmora_bench_day|BM_get_priorities$|2048|1")

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 what)
  list(GET fields 1 program)
  list(GET fields 2 filter)
  list(GET fields 3 limit)
  list(GET fields 4 expected)
  set(tmp ${WORK_DIR}/${program}-${expected})
  file(REMOVE_RECURSE ${tmp})
  file(MAKE_DIRECTORY ${tmp})
  set(run ${BENCH_DIR}/${program} --benchmark_filter=${filter} --benchmark_min_time=0.001)
  if(limit)
    # A file may not grow past the limit; with SIGXFSZ ignored the write fails with EFBIG
    # instead of killing the run, as on a full disk.
    set(run sh -c "trap '' XFSZ && ulimit -f ${limit} && exec \"$@\"" sh ${run})
  endif()
  # env, not cmake -E env, which reports a crash as exit status 1.
  execute_process(COMMAND env TMPDIR=${tmp} ${run}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result STREQUAL expected)
    set(failures "${failures}\n${what}: exit status ${result}, not ${expected}:\n${out}${err}")
  endif()
  if(expected STREQUAL "1" AND NOT err MATCHES "bench database: ")
    set(failures "${failures}\n${what}: no reason given for the failed run:\n${err}")
  endif()
  file(GLOB left LIST_DIRECTORIES true ${tmp}/*)
  if(left)
    set(failures "${failures}\n${what}: left behind ${left}")
  endif()
  file(REMOVE_RECURSE ${tmp})
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
