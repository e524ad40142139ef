# The compiler's runtime DLLs go beside the binaries, in the build and in the install.
set(ROVEZO_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "Runtime DLL ${dll} not found by ${CMAKE_CXX_COMPILER}")
  endif()
  list(APPEND ROVEZO_RUNTIME_DLLS ${path})
  file(COPY ${path} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
endforeach()
install(FILES ${ROVEZO_RUNTIME_DLLS} DESTINATION ${CMAKE_INSTALL_BINDIR})
