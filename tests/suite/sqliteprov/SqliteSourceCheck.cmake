# The check run before each compile of SQLite: it passes the fetched files as they are and stops
# the build when one of them is changed or missing. Run with -DSQLITE_SOURCE_DIR, -DCHECK_SCRIPT, -DWORK.
# Each case: name, then what is done to the copy (keep, append to <file>, remove <file>), then pass/fail.
set(cases
  "as fetched|keep|-|pass"
  "amalgamation changed|append|sqlite3.c|fail"
  "header changed|append|sqlite3.h|fail"
  "header missing|remove|sqlite3.h|fail")

set(failures "")
foreach(entry ${cases})
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 action)
  list(GET entry 2 file)
  list(GET entry 3 expected)
  set(dir ${WORK}/source)
  file(REMOVE_RECURSE ${WORK})
  file(COPY ${SQLITE_SOURCE_DIR}/ DESTINATION ${dir})
  if(action STREQUAL "append")
    file(APPEND ${dir}/${file} "\n")
  elseif(action STREQUAL "remove")
    file(REMOVE ${dir}/${file})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSQLITE_SOURCE_DIR=${dir} -DSTAMP=${WORK}/stamp -P ${CHECK_SCRIPT}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(result EQUAL 0 AND EXISTS ${WORK}/stamp)
    set(actual pass)
  else()
    set(actual fail)
  endif()
  if(NOT actual STREQUAL expected)
    list(APPEND failures "${name}: ${actual}, expected ${expected}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
if(failures)
  message(FATAL_ERROR "SQLite source check: ${failures}")
endif()
