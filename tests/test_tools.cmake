# quelmora_find_test_tool(<var> <program> <tests>): finds `program` for the tests named in
# `tests`. On a developer's machine a missing program leaves those tests out with a
# warning; in CI (the environment variable CI set to anything but a false value, or
# QUELMORA_REQUIRE_ALL_TESTS on, as tools/test.sh sets it) the configure fails instead,
# so no test leaves a run without a word.

function(quelmora_tests_must_all_run out)
  set(ci "$ENV{CI}")
  if(QUELMORA_REQUIRE_ALL_TESTS OR "$ENV{QUELMORA_REQUIRE_ALL_TESTS}" OR (NOT ci STREQUAL "" AND NOT ci MATCHES "^(0|false|FALSE|False|no|NO|off|OFF)$"))
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(quelmora_find_test_tool var program tests)
  find_program(${var} ${program})
  if(${var})
    return()
  endif()
  quelmora_tests_must_all_run(required)
  if(required)
    message(FATAL_ERROR "${program} was not found, so ${tests} cannot run; install it (tools/setup.sh) or put it on PATH")
  endif()
  message(WARNING "${program} was not found: ${tests} left out of this build's tests")
endfunction()
