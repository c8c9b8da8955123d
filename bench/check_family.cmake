# Generates one family twice with the same seed, requires identical files,
# then reads the file back with --check and requires the expected verdict
# (and, for a lost one, the position the generator reported).
# Variables: GEN, FAMILY, DEPS, ATTRS, FILE, VERDICT (preserving or lost).

foreach(run 1 2)
  execute_process(COMMAND ${GEN} ${FAMILY} ${DEPS} ${ATTRS} 7 ${FILE}.${run}
                  RESULT_VARIABLE rc ERROR_VARIABLE summary)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "generator failed (${rc}): ${summary}")
  endif()
endforeach()
message(STATUS "${summary}")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${FILE}.1 ${FILE}.2 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the same seed gave different files")
endif()

execute_process(COMMAND ${GEN} --check ${FILE}.1 --expect ${VERDICT}
                RESULT_VARIABLE rc ERROR_VARIABLE checked)
message(STATUS "${checked}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "reading the file back gave another verdict than ${VERDICT}")
endif()
if(VERDICT STREQUAL "lost")
  string(REGEX MATCH "first_lost=([0-9]+)" _ "${summary}")
  set(generated ${CMAKE_MATCH_1})
  string(REGEX MATCH "first_lost=([0-9]+)" _ "${checked}")
  if(NOT generated OR NOT generated STREQUAL CMAKE_MATCH_1)
    message(FATAL_ERROR "first lost dependency: generator says ${generated}, check says ${CMAKE_MATCH_1}")
  endif()
  # It must sit in the last 5% of the list.
  math(EXPR limit "${DEPS} - ${DEPS} / 20")
  if(generated LESS_EQUAL limit)
    message(FATAL_ERROR "first lost dependency ${generated} is not in the last 5% of ${DEPS}")
  endif()
endif()
