# Tests of the application and window layer (platform/): one QTest binary per
# class, headless.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets Test)

function(kalendo_platform_test name)
    add_executable(${name} ${name}.cpp ${ARGN})
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON)
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE Kalendo::Platform Qt6::Test kalendo_warnings)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endfunction()

kalendo_platform_test(tst_floattostr)
kalendo_platform_test(tst_tapplication)
target_compile_definitions(tst_tapplication PRIVATE
    KALENDO_MAINICON_PNG="${PROJECT_SOURCE_DIR}/platform/resources/mainicon.png")
kalendo_platform_test(tst_tform tst_tform.ui)
# The same at twice the scale: nothing clipped, nothing out of order.
add_test(NAME tst_tform_scale2 COMMAND tst_tform)
set_tests_properties(tst_tform_scale2 PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2" TIMEOUT 120)
kalendo_platform_test(tst_tradiogroup)
kalendo_platform_test(tst_showmessage)
kalendo_platform_test(tst_tbutton)
kalendo_platform_test(tst_tmemo)
kalendo_platform_test(tst_thint)
kalendo_platform_test(tst_tcheckbox)
