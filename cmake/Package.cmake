# Install layout and the CMake package: find_package(ROVezo) gives ROVezo::ROVezo.
include(CMakePackageConfigHelpers)

install(TARGETS ROVezo EXPORT ROVezoTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY include/ROVezo DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(ROVEZO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ROVezo)
install(EXPORT ROVezoTargets NAMESPACE ROVezo:: DESTINATION ${ROVEZO_CMAKE_DIR})
configure_package_config_file(cmake/ROVezoConfig.cmake.in ${CMAKE_BINARY_DIR}/ROVezoConfig.cmake
  INSTALL_DESTINATION ${ROVEZO_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/ROVezoConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/ROVezoConfig.cmake ${CMAKE_BINARY_DIR}/ROVezoConfigVersion.cmake
  cmake/mingw-toolchain.cmake cmake/mingw-${CMAKE_SYSTEM_PROCESSOR}-toolchain.cmake
  DESTINATION ${ROVEZO_CMAKE_DIR})
