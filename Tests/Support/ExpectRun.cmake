# Runs one command line of the executable and checks how it ended: the exact exit code and what it
# printed, so that a crash or a refusal for the wrong reason fails the test.
#   cmake -DCOMMAND=<shell command> -DEXPECT_EXIT=<code> [options] -P ExpectRun.cmake
# COMMAND         a command line for /bin/sh (so that empty arguments can be written as '')
# EXPECT_EXIT     the exit code
# EXPECT_OUTPUT   a regular expression that stdout and stderr together must match
# REJECT_OUTPUT   a regular expression that they must not match ("^.+$" for no output at all)
# FRESH_DIR       a folder removed before the run (and before SETUP)
# MAKE_DIR        a folder created before the run
# SETUP           a shell command that must succeed before the run
# UNCHANGED       files whose content must be the same after the run as before it
# ABSENT          paths that must not exist after the run
# FILE, FILE_MATCHES       a file that must exist after the run, and a regular expression of its text
# HEX_FILE, HEX_MATCHES    a file and a regular expression of its bytes in lower-case hexadecimal
# Lists (UNCHANGED, ABSENT) are separated by "|"; "\n" in a regular expression stands for a line break.
cmake_minimum_required(VERSION 3.25)

function(fail)
  string(JOIN "" message ${ARGN})
  message(FATAL_ERROR "${message}\ncommand: ${COMMAND}")
endfunction()

if(NOT DEFINED COMMAND OR NOT DEFINED EXPECT_EXIT)
  message(FATAL_ERROR "ExpectRun.cmake needs COMMAND and EXPECT_EXIT")
endif()

foreach(name EXPECT_OUTPUT REJECT_OUTPUT FILE_MATCHES)
  if(DEFINED ${name})
    string(REPLACE "\\n" "\n" ${name} "${${name}}")
  endif()
endforeach()
string(REPLACE "|" ";" UNCHANGED "${UNCHANGED}")
string(REPLACE "|" ";" ABSENT "${ABSENT}")

if(FRESH_DIR)
  file(REMOVE_RECURSE "${FRESH_DIR}")
endif()
if(MAKE_DIR)
  file(MAKE_DIRECTORY "${MAKE_DIR}")
endif()
if(SETUP)
  execute_process(COMMAND /bin/sh -c "${SETUP}" RESULT_VARIABLE setupResult OUTPUT_VARIABLE setupOutput
                  ERROR_VARIABLE setupOutput)
  if(NOT setupResult EQUAL 0)
    fail("the setup \"${SETUP}\" ended with ${setupResult}:\n${setupOutput}")
  endif()
endif()

set(hashesBefore "")
foreach(file IN LISTS UNCHANGED)
  if(NOT EXISTS "${file}")
    fail("${file} should exist before the run")
  endif()
  file(SHA256 "${file}" hash)
  list(APPEND hashesBefore "${hash}")
endforeach()

execute_process(COMMAND /bin/sh -c "${COMMAND}" RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE output)

if(NOT "${result}" STREQUAL "${EXPECT_EXIT}")
  fail("expected exit code ${EXPECT_EXIT}, got ${result}; output:\n${output}")
endif()
if(DEFINED EXPECT_OUTPUT AND NOT output MATCHES "${EXPECT_OUTPUT}")
  fail("the output does not match \"${EXPECT_OUTPUT}\":\n${output}")
endif()
if(DEFINED REJECT_OUTPUT AND output MATCHES "${REJECT_OUTPUT}")
  fail("the output should not match \"${REJECT_OUTPUT}\":\n${output}")
endif()
foreach(file before IN ZIP_LISTS UNCHANGED hashesBefore)
  file(SHA256 "${file}" after)
  if(NOT "${after}" STREQUAL "${before}")
    fail("${file} was changed by the run")
  endif()
endforeach()
foreach(path IN LISTS ABSENT)
  if(EXISTS "${path}")
    fail("${path} should not exist after the run")
  endif()
endforeach()
if(FILE)
  if(NOT EXISTS "${FILE}")
    fail("${FILE} should exist after the run")
  endif()
  file(READ "${FILE}" text)
  if(NOT text MATCHES "${FILE_MATCHES}")
    fail("${FILE} does not match \"${FILE_MATCHES}\":\n${text}")
  endif()
endif()
if(HEX_FILE)
  file(READ "${HEX_FILE}" bytes HEX)
  if(NOT bytes MATCHES "${HEX_MATCHES}")
    fail("the bytes of ${HEX_FILE} do not match \"${HEX_MATCHES}\"")
  endif()
endif()
