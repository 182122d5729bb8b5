# The installed CMake package: find_package(Kalendo 1.0 CONFIG) gives
# Kalendo::DateText and, where Qt was built, Kalendo::Widgets.
# Install components: library (libraries, headers, CMake files), designer (the
# Qt Designer plugin, designer/) and demo (KLD_DEMO, its icon and desktop entry).
include(CMakePackageConfigHelpers)

set(KALENDO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kalendo)

install(TARGETS KalendoDateText EXPORT KalendoTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT library)
install(FILES component/include/kalendo/datetext.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kalendo COMPONENT library)

if(TARGET KalendoWidgets)
    # Finds Kalendo::DateText beside it in any prefix, also when a program or
    # plugin elsewhere loads it.
    set_target_properties(KalendoWidgets PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS KalendoWidgets EXPORT KalendoTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT library)
    # The public headers are those of the library's sources that sit in an
    # include/kalendo folder: platform/include also holds the demo's own
    # (not installed) platform layer, so a glob would take too much.
    get_target_property(kalendo_widgets_sources KalendoWidgets SOURCES)
    get_target_property(kalendo_widgets_dir KalendoWidgets SOURCE_DIR)
    set(KALENDO_WIDGETS_HEADERS "")
    foreach(source IN LISTS kalendo_widgets_sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${kalendo_widgets_dir} NORMALIZE)
        if(source MATCHES "/include/kalendo/[^/]+\\.h$")
            list(APPEND KALENDO_WIDGETS_HEADERS ${source})
        endif()
    endforeach()
    install(FILES ${KALENDO_WIDGETS_HEADERS}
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

# The demo, once demo/ defines it. The relative run path lets it find the
# libraries in any prefix (a test's temporary one as well as /usr).
if(TARGET KLD_DEMO)
    file(RELATIVE_PATH kalendo_bin_to_lib
        ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
    set_target_properties(KLD_DEMO PROPERTIES INSTALL_RPATH "$ORIGIN/${kalendo_bin_to_lib}")
    install(TARGETS KLD_DEMO RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT demo)
    install(FILES demo/kalendo-demo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT demo)
    # The program's main icon, whatever case its file name has.
    file(GLOB kalendo_icon_candidates CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/resources/*)
    list(FILTER kalendo_icon_candidates INCLUDE REGEX "/[Mm][Aa][Ii][Nn][Ii][Cc][Oo][Nn]\\.[Pp][Nn][Gg]$")
    if(kalendo_icon_candidates)
        list(GET kalendo_icon_candidates 0 kalendo_icon)
        install(FILES ${kalendo_icon}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
            RENAME kalendo-demo.png COMPONENT demo)
    endif()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/KalendoPackaging.cmake)
