# Runs PROGRAM with ARGS and checks its exit code (EXPECTED_CODE) and that its output holds
# EXPECTED_OUTPUT (plain text, not a pattern).
execute_process(COMMAND "${PROGRAM}" ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT code EQUAL EXPECTED_CODE)
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECTED_CODE}\n${out}${err}")
endif()
string(FIND "${out}${err}" "${EXPECTED_OUTPUT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "output lacks: ${EXPECTED_OUTPUT}\n${out}${err}")
endif()
