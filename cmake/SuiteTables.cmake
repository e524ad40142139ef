# The suite's table file (suite/common/SuiteTables.table), read by its one reader
# (cmake/suite_tables.py) at configure time into two headers of the build tree: the suite's
# tables, SuiteTables.h in ROVEZO_SUITE_TABLES_DIR, and the simulated phone's text limits,
# TextLimits.h in ROVEZO_TEXT_LIMITS_DIR. A change of the file or the reader configures
# again; a line the reader refuses stops the configure.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ROVEZO_SUITE_TABLES ${CMAKE_CURRENT_LIST_DIR}/../suite/common/SuiteTables.table)
set(ROVEZO_SUITE_TABLES_READER ${CMAKE_CURRENT_LIST_DIR}/suite_tables.py)
set(ROVEZO_SUITE_TABLES_DIR ${CMAKE_BINARY_DIR}/generated/suitecommon)
set(ROVEZO_TEXT_LIMITS_DIR ${CMAKE_BINARY_DIR}/generated/phonemodel)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ROVEZO_SUITE_TABLES} ${ROVEZO_SUITE_TABLES_READER})
file(MAKE_DIRECTORY ${ROVEZO_SUITE_TABLES_DIR} ${ROVEZO_TEXT_LIMITS_DIR})
execute_process(COMMAND ${Python3_EXECUTABLE} ${ROVEZO_SUITE_TABLES_READER} ${ROVEZO_SUITE_TABLES}
                        ${ROVEZO_SUITE_TABLES_DIR}/SuiteTables.h ${ROVEZO_TEXT_LIMITS_DIR}/TextLimits.h
                RESULT_VARIABLE result ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${error}")
endif()
