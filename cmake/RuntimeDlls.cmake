# The compiler's runtime DLLs go beside the binaries, in the build and in the install.
# Only the unwinder's DLL differs between the two processors (DWARF-2 on i686, SEH on x86_64).
set(ROVEZO_UNWIND_DLL_i686   libgcc_s_dw2-1.dll)
set(ROVEZO_UNWIND_DLL_x86_64 libgcc_s_seh-1.dll)
set(unwind_dll ${ROVEZO_UNWIND_DLL_${CMAKE_SYSTEM_PROCESSOR}})
if(NOT unwind_dll)
  message(FATAL_ERROR "No runtime DLL list for processor '${CMAKE_SYSTEM_PROCESSOR}' (i686 or x86_64)")
endif()

set(ROVEZO_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll ${unwind_dll} libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "Runtime DLL ${dll} not found by ${CMAKE_CXX_COMPILER}")
  endif()
  list(APPEND ROVEZO_RUNTIME_DLLS ${path})
  file(COPY ${path} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
endforeach()
install(FILES ${ROVEZO_RUNTIME_DLLS} DESTINATION ${CMAKE_INSTALL_BINDIR})
