# The suite's table file (suite/common/SuiteTables.table), read by its one reader
# (cmake/suite_tables.py) at configure time into SuiteTables.h in the build tree. A change
# of the file or the reader configures again; a line the reader refuses stops the configure.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ROVEZO_SUITE_TABLES ${CMAKE_CURRENT_LIST_DIR}/../suite/common/SuiteTables.table)
set(ROVEZO_SUITE_TABLES_READER ${CMAKE_CURRENT_LIST_DIR}/suite_tables.py)

# rovezo_suite_tables_header(<folder>): writes <folder>/SuiteTables.h.
function(rovezo_suite_tables_header folder)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ROVEZO_SUITE_TABLES} ${ROVEZO_SUITE_TABLES_READER})
  file(MAKE_DIRECTORY ${folder})
  execute_process(COMMAND ${Python3_EXECUTABLE} ${ROVEZO_SUITE_TABLES_READER} ${ROVEZO_SUITE_TABLES}
                          ${folder}/SuiteTables.h
                  RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${error}")
  endif()
endfunction()
