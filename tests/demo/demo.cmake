# End-to-end tests of the demo program: the program's own start-up code
# (Kalendo::Demo), offscreen, driven by real keys and clicks.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets Test)

foreach(name tst_startup tst_demowindow tst_lifecycle tst_textfit)
    add_executable(${name} ${name}.cpp demotest.h)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE Kalendo::Demo Qt6::Test kalendo_warnings)
    add_test(NAME demo.${name} COMMAND ${name})
    set_tests_properties(demo.${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300 LABELS demo)
endforeach()
# The captions at twice the scale: nothing clipped there either.
add_test(NAME demo.tst_textfit_scale2 COMMAND tst_textfit)
set_tests_properties(demo.tst_textfit_scale2 PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2" TIMEOUT 300 LABELS demo)
target_compile_definitions(tst_lifecycle PRIVATE KLD_DEMO_PATH="$<TARGET_FILE:KLD_DEMO>")
add_dependencies(tst_lifecycle KLD_DEMO)

# The real binary on an X server with a window manager, where the tools exist.
find_program(KALENDO_XVFB Xvfb)
find_program(KALENDO_OPENBOX openbox)
find_program(KALENDO_XDOTOOL xdotool)
find_program(KALENDO_IMPORT import)
# The README's screenshots are rewritten only when asked for, so that a test
# run leaves the source tree as it was.
option(KALENDO_UPDATE_SCREENSHOTS "Let the smoke run copy its screenshots to docs/" OFF)
set(kalendo_screenshot_copy "")
if(KALENDO_UPDATE_SCREENSHOTS)
    set(kalendo_screenshot_copy ${PROJECT_SOURCE_DIR}/docs/screenshots)
endif()
if(KALENDO_XVFB AND KALENDO_OPENBOX AND KALENDO_XDOTOOL AND KALENDO_IMPORT)
    add_test(NAME demo.smoke
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/smoke.sh $<TARGET_FILE:KLD_DEMO>
                ${CMAKE_CURRENT_BINARY_DIR}/smoke ${kalendo_screenshot_copy})
    set_tests_properties(demo.smoke PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77 LABELS demo
        RUN_SERIAL TRUE)
else()
    message(STATUS "demo smoke run skipped: Xvfb, openbox, xdotool or import missing")
endif()
