# Install rules and packages: a .deb for Linux builds, a .zip for the Windows cross build.
# Included from the top-level CMakeLists.txt after the program targets are defined.
#
#   cmake --install build/release --prefix /tmp/stage
#   cpack --config build/release/CPackConfig.cmake -B build/release/packages
#   cpack --config build/windows/CPackConfig.cmake -B build/windows/packages

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS fdpreserve fdpreserve-explain fdpreserve-exercise RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The library for other programs: libfdpreserve.a, include/fdpreserve/ and a
# CMake package, so that a consumer writes find_package(fdpreserve) and links
# fdpreserve::fdpreserve.
set(FDPRESERVE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/fdpreserve)
install(TARGETS fdpreserve_core fdpreserve_exercise EXPORT fdpreserveTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/fdpreserve
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT fdpreserveTargets NAMESPACE fdpreserve:: DESTINATION ${FDPRESERVE_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/fdpreserveConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/fdpreserveConfig.cmake
                              INSTALL_DESTINATION ${FDPRESERVE_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/fdpreserveConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/fdpreserveConfig.cmake
              ${PROJECT_BINARY_DIR}/fdpreserveConfigVersion.cmake
        DESTINATION ${FDPRESERVE_CMAKE_DIR})

# Installed uncompressed; man reads them either way. The Windows .zip carries
# them too, for reading elsewhere or with a man viewer.
install(FILES ${PROJECT_SOURCE_DIR}/doc/fdpreserve.1 ${PROJECT_SOURCE_DIR}/doc/fdpreserve-explain.1
              ${PROJECT_SOURCE_DIR}/doc/fdpreserve-exercise.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(FDPRESERVE_PACKAGE_CONTACT "fdpreserve maintainers <fdpreserve@example.org>"
    CACHE STRING "Maintainer named in the packages")

set(CPACK_PACKAGE_NAME fdpreserve)
set(CPACK_PACKAGE_VENDOR "fdpreserve")
set(CPACK_PACKAGE_CONTACT "${FDPRESERVE_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "checks whether a decomposition preserves the functional dependencies")
set(CPACK_PACKAGE_DESCRIPTION
    "fdpreserve reads a decomposition of a relation schema and a set of functional\n\
dependencies from a text file and writes them to a result file together with\n\
the verdict: dependency-preserving or not. fdpreserve-explain explains the\n\
verdict: which dependencies are lost, why, and which sub-schemas to add.\n\
fdpreserve-exercise writes decomposition exercises with the answers asked for,\n\
their worked solutions (LaTeX) and a quiz (Moodle XML).\n\
The library libfdpreserve.a with its header fdpreserve/fdpreserve.h and a\n\
CMake package lets other programs ask the same questions.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION database)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  find_program(FDPRESERVE_DPKG_SHLIBDEPS dpkg-shlibdeps)
  mark_as_advanced(FDPRESERVE_DPKG_SHLIBDEPS)
  if(FDPRESERVE_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
  endif()
endif()

include(CPack)
