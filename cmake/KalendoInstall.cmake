# The installed CMake package: find_package(Kalendo 1.0 CONFIG) gives
# Kalendo::DateText and, where Qt was built, Kalendo::Widgets. Each folder
# installs its own target and files; this adds the package files around them.
# Install components: library (libraries, headers, CMake files), designer (the
# Qt Designer plugin) and demo (KLD_DEMO, its icon and desktop entry).
include(CMakePackageConfigHelpers)

set(KALENDO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kalendo)
if(TARGET KalendoWidgets)
    set(KALENDO_HAS_WIDGETS TRUE)
else()
    set(KALENDO_HAS_WIDGETS FALSE)
endif()

install(EXPORT KalendoTargets NAMESPACE Kalendo:: DESTINATION ${KALENDO_CMAKE_DIR}
    COMPONENT library)
configure_package_config_file(cmake/KalendoConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/KalendoConfig.cmake
    INSTALL_DESTINATION ${KALENDO_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/KalendoConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/KalendoConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/KalendoConfigVersion.cmake
    DESTINATION ${KALENDO_CMAKE_DIR} COMPONENT library)

include(${CMAKE_CURRENT_LIST_DIR}/KalendoPackaging.cmake)
