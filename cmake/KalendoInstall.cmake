# The installed CMake package: find_package(Kalendo 1.0 CONFIG) gives
# Kalendo::DateText and, where Qt was built, Kalendo::Widgets.
include(CMakePackageConfigHelpers)

set(KALENDO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kalendo)

install(TARGETS KalendoDateText EXPORT KalendoTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT library)
install(FILES component/include/kalendo/datetext.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kalendo COMPONENT library)

if(TARGET KalendoWidgets)
    install(TARGETS KalendoWidgets EXPORT KalendoTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT library)
    install(FILES component/include/kalendo/tkalendo.h
                  platform/include/kalendo/tcustomcombobox.h
                  platform/include/kalendo/handlerguard.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kalendo COMPONENT library)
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
