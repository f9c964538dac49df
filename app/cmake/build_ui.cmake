# Builds the interface into OUT_DIR and touches STAMP.
#   cmake -DUI_DIR=... -DOUT_DIR=... -DSTAMP=... -DACCESS_WORD=... -P build_ui.cmake
# tools/setup.sh normally installs the interface's packages; a tree without them (a
# fresh clone built straight away) installs them here first.
find_program(NPM npm REQUIRED)

if(NOT EXISTS "${UI_DIR}/node_modules/.package-lock.json")
  message(STATUS "Installing the interface's packages")
  execute_process(COMMAND "${NPM}" ci --no-audit --no-fund --loglevel=error
    WORKING_DIRECTORY "${UI_DIR}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "npm ci in ${UI_DIR} failed")
  endif()
endif()

set(ENV{QUELMORA_PRIVILEGED_ACCESS_WORD} "${ACCESS_WORD}")
execute_process(COMMAND "${NPM}" run build -- --outDir "${OUT_DIR}" --emptyOutDir
  WORKING_DIRECTORY "${UI_DIR}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building the interface failed")
endif()
file(TOUCH "${STAMP}")
