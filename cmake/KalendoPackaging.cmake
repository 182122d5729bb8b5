# Debian packages through CPack: `cpack -G DEB` in the build tree gives
#   libkalendo-dev  the libraries, headers, CMake package and Designer plugin
#   kalendo-demo    the demo program with its desktop entry and icon
set(CPACK_PACKAGE_NAME kalendo)
set(CPACK_PACKAGE_VENDOR "Kalendo")
set(CPACK_PACKAGE_CONTACT "Kalendo developers <kalendo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)

# Only our own components: a bundled third-party install() would otherwise
# turn up as an "Unspecified" package.
set(CPACK_COMPONENTS_ALL library)
if(TARGET KalendoDesignerPlugin)
    list(APPEND CPACK_COMPONENTS_ALL designer)
endif()
if(TARGET KLD_DEMO)
    list(APPEND CPACK_COMPONENTS_ALL demo)
endif()

# The dependencies are written out: the demo needs the library package, which
# dpkg-shlibdeps cannot know about before it is installed.
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libkalendo-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# CPack puts the summary line above each description.
set(CPACK_DEBIAN_DEV_DESCRIPTION "The libraries Kalendo::DateText and Kalendo::Widgets \
with their headers, the CMake package Kalendo and the Qt Designer plugin for TKalendo.")
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libc6, libstdc++6, libicu72, qt6-base-dev (>= 6.4)")

set(CPACK_DEBIAN_DEMO_PACKAGE_NAME kalendo-demo)
set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_DEMO_DESCRIPTION "The demo program of the TKalendo date-entry combo box.")
set(CPACK_DEBIAN_DEMO_PACKAGE_DEPENDS
    "libkalendo-dev (= ${PROJECT_VERSION}), libqt6widgets6 (>= 6.4), qt6-qpa-plugins")

include(CPack)

cpack_add_component_group(dev DISPLAY_NAME "Development files")
cpack_add_component_group(demo DISPLAY_NAME "Demo program")
cpack_add_component(library DISPLAY_NAME "Libraries, headers, CMake package" GROUP dev)
cpack_add_component(designer DISPLAY_NAME "Qt Designer plugin" GROUP dev DEPENDS library)
cpack_add_component(demo DISPLAY_NAME "Demo program" GROUP demo DEPENDS library)
