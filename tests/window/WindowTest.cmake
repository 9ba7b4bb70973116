# jvq_add_window_test(NAME <name> SCRIPT <file.py> [PROGRAM <target>] [TIMEOUT <s>]
#                     [ARGS <arg>...])
# Runs a real-window test script under Debian's python3 with xharness importable.
# With PROGRAM, the target's file is the script's first argument. Each test
# starts its own Xvfb, so window tests run in parallel like any other.
set(JVQ_WINDOW_HARNESS_DIR ${CMAKE_CURRENT_LIST_DIR})

function(jvq_add_window_test)
  cmake_parse_arguments(WT "" "NAME;SCRIPT;PROGRAM;TIMEOUT" "ARGS" ${ARGN})
  if(NOT WT_NAME OR NOT WT_SCRIPT)
    message(FATAL_ERROR "jvq_add_window_test needs NAME and SCRIPT")
  endif()
  if(NOT WT_TIMEOUT)
    set(WT_TIMEOUT 120)
  endif()
  set(program_arg)
  if(WT_PROGRAM)
    set(program_arg $<TARGET_FILE:${WT_PROGRAM}>)
  endif()
  get_filename_component(script ${WT_SCRIPT} ABSOLUTE)
  add_test(NAME ${WT_NAME} COMMAND /usr/bin/python3 ${script} ${program_arg} ${WT_ARGS})
  set_tests_properties(${WT_NAME} PROPERTIES
    LABELS window
    TIMEOUT ${WT_TIMEOUT}
    ENVIRONMENT "PYTHONPATH=${JVQ_WINDOW_HARNESS_DIR};PYTHONDONTWRITEBYTECODE=1;WINDOW_TEST_ARTIFACTS=${CMAKE_BINARY_DIR}/window-artifacts")
endfunction()
