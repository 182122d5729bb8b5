# Builds the Debian packages from the build tree with cpack and checks what
# each one holds and needs.
foreach(var BUILD_DIR WORK_DIR VERSION)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "check-deb.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
    COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${output}")
endif()

set(failures "")

# Checks that the package holds a path matching each regular expression.
# Failures are collected in the caller's failures variable.
function(expect_contents package)
    file(GLOB deb ${WORK_DIR}/${package}_*.deb)
    execute_process(COMMAND dpkg-deb --contents ${deb} OUTPUT_VARIABLE contents
        RESULT_VARIABLE result)
    if(NOT deb OR NOT result EQUAL 0)
        set(failures "${failures}\n  no readable package ${package}" PARENT_SCOPE)
        return()
    endif()
    foreach(pattern IN LISTS ARGN)
        if(NOT contents MATCHES "${pattern}")
            string(APPEND failures "\n  ${package} lacks ${pattern}")
        endif()
    endforeach()
    # The demo's own platform layer is a static library of this project only.
    if(contents MATCHES "tapplication\\.h|libkalendo-?platform")
        string(APPEND failures "\n  ${package} ships the demo's platform layer")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

function(expect_field package field pattern)
    file(GLOB deb ${WORK_DIR}/${package}_*.deb)
    if(NOT deb)
        return() # reported by expect_contents
    endif()
    execute_process(COMMAND dpkg-deb --field ${deb} ${field} OUTPUT_VARIABLE value)
    if(NOT value MATCHES "${pattern}")
        set(failures "${failures}\n  ${package} ${field} is '${value}', expected ${pattern}"
            PARENT_SCOPE)
    endif()
endfunction()

set(dev_contents
    "\\./usr/include/kalendo/tkalendo\\.h\n"
    "\\./usr/include/kalendo/tcustomcombobox\\.h\n"
    "\\./usr/include/kalendo/datetext\\.h\n"
    "\\./usr/lib[^ \n]*/libkalendo-widgets\\.so\\.1"
    "\\./usr/lib[^ \n]*/libkalendo-datetext\\.so\\.1"
    "\\./usr/lib[^ \n]*/libkalendo-widgets\\.so -> "
    "\\./usr/lib[^ \n]*/cmake/Kalendo/KalendoConfig\\.cmake\n"
    "\\./usr/lib[^ \n]*/cmake/Kalendo/KalendoConfigVersion\\.cmake\n"
    "\\./usr/lib[^ \n]*/cmake/Kalendo/KalendoTargets\\.cmake\n")
if(WITH_DESIGNER)
    list(APPEND dev_contents "\\./usr/lib/[^ \n]*qt6/plugins/designer/libkalendodesignerplugin\\.so\n")
endif()
expect_contents(libkalendo-dev ${dev_contents})
expect_field(libkalendo-dev Version "^${VERSION}")
expect_field(libkalendo-dev Depends "qt6-base-dev")

if(WITH_DEMO)
    expect_contents(kalendo-demo
        "\\./usr/bin/KLD_DEMO\n"
        "\\./usr/share/applications/kalendo-demo\\.desktop\n"
        "\\./usr/share/icons/hicolor/32x32/apps/kalendo-demo\\.png\n")
    expect_field(kalendo-demo Depends "libkalendo-dev \\(= ${VERSION}\\)")
endif()

# Unpacked side by side (as dpkg would install them, in any root), the
# program and the plugin find our libraries through their run paths alone.
file(GLOB debs ${WORK_DIR}/*.deb)
foreach(deb IN LISTS debs)
    execute_process(COMMAND dpkg-deb -x ${deb} ${WORK_DIR}/root)
endforeach()
file(GLOB_RECURSE binaries ${WORK_DIR}/root/usr/bin/* ${WORK_DIR}/root/*/designer/*.so)
foreach(binary IN LISTS binaries)
    execute_process(COMMAND ldd ${binary} OUTPUT_VARIABLE libraries)
    if(libraries MATCHES "(libkalendo[^ ]*) => not found")
        string(APPEND failures "\n  ${binary} does not find ${CMAKE_MATCH_1}")
    endif()
endforeach()

if(failures)
    message(FATAL_ERROR "Debian packages incomplete:${failures}")
endif()
message(STATUS "Debian packages complete")
