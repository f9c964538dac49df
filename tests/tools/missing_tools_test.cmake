# A test whose program is missing is left out with a warning on a developer's machine and
# fails the run in CI, both for the configure's tests and for the fuzz run.
#   cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<empty folder> -P missing_tools_test.cmake

set(failures "")

# Runs `command` with the environment cleared of the CI switches, then set by `env`;
# checks its exit status (zero or not) and that its output holds `text`.
function(expect what env should_succeed text)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=CI --unset=QUELMORA_REQUIRE_ALL_TESTS ${env} ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(output "${out}${err}")
  if(should_succeed AND NOT result EQUAL 0)
    set(failures "${failures}\n${what}: failed (${result}) where it should pass:\n${output}" PARENT_SCOPE)
  elseif(NOT should_succeed AND result EQUAL 0)
    set(failures "${failures}\n${what}: passed where it should fail:\n${output}" PARENT_SCOPE)
  elseif(NOT output MATCHES "${text}")
    set(failures "${failures}\n${what}: the output does not say \"${text}\":\n${output}" PARENT_SCOPE)
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# The configure's side: a test program that no machine has.
set(lookup ${WORK_DIR}/lookup.cmake)
file(WRITE ${lookup} "
include(${SOURCE_DIR}/tests/test_tools.cmake)
quelmora_find_test_tool(QUELMORA_NO_SUCH_TOOL quelmora-no-such-tool \"the stand-in test\")
")
set(configure_cases
  "developer machine|X=1|TRUE|quelmora-no-such-tool was not found: the stand-in test left out"
  "CI=true|CI=true|FALSE|quelmora-no-such-tool was not found, so the stand-in test cannot run"
  "CI=1|CI=1|FALSE|cannot run"
  "CI=false|CI=false|TRUE|left out"
  "tools/test.sh|QUELMORA_REQUIRE_ALL_TESTS=1|FALSE|cannot run")
foreach(case IN LISTS configure_cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 what)
  list(GET fields 1 env)
  list(GET fields 2 succeeds)
  list(GET fields 3 text)
  expect("configure, ${what}" ${env} ${succeeds} "${text}" ${CMAKE_COMMAND} -P ${lookup})
endforeach()

# The fuzz run's side: a PATH that holds only what the script needs before it looks for
# clang++.
file(MAKE_DIRECTORY ${WORK_DIR}/bin)
find_program(DIRNAME dirname REQUIRED)
find_program(BASH bash REQUIRED)
file(CREATE_LINK ${DIRNAME} ${WORK_DIR}/bin/dirname SYMBOLIC)
set(fuzz ${BASH} ${SOURCE_DIR}/tools/fuzz/run.sh ${WORK_DIR}/fuzz-build)
expect("fuzz, developer machine" PATH=${WORK_DIR}/bin TRUE "clang\\+\\+ not found, skipping" ${fuzz})
expect("fuzz, CI=true" "PATH=${WORK_DIR}/bin;CI=true" FALSE "clang\\+\\+ not found, so the fuzz targets cannot run" ${fuzz})
expect("fuzz, tools/test.sh" "PATH=${WORK_DIR}/bin;QUELMORA_REQUIRE_ALL_TESTS=1" FALSE "fuzz: 0 passed, 1 failed" ${fuzz})

file(REMOVE_RECURSE ${WORK_DIR})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
