# TKalendo widget tests: QTest on shown windows of the offscreen platform.
find_package(Qt6 6.4 REQUIRED COMPONENTS Test Widgets)

foreach(suite tst_tkalendo_list tst_tkalendo_input tst_tkalendo_options)
    add_executable(${suite} ${CMAKE_CURRENT_LIST_DIR}/${suite}.cpp
                   ${CMAKE_CURRENT_LIST_DIR}/tst_tkalendo_fixture.h)
    set_target_properties(${suite} PROPERTIES AUTOMOC ON)
    target_link_libraries(${suite} PRIVATE Kalendo::Widgets Qt6::Test kalendo_warnings)
    add_test(NAME ${suite} COMMAND ${suite})
    set_tests_properties(${suite} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        LABELS "widgets"
        TIMEOUT 120)
endforeach()
