# The accessible interface of TKalendo (QTest, offscreen).
find_package(Qt6 6.4 REQUIRED COMPONENTS Test Widgets)
add_executable(tst_tkalendoaccessible ${CMAKE_CURRENT_LIST_DIR}/tst_tkalendoaccessible.cpp)
set_target_properties(tst_tkalendoaccessible PROPERTIES AUTOMOC ON)
# The interface's header is not installed; the test reads its event sink.
target_include_directories(tst_tkalendoaccessible PRIVATE ${PROJECT_SOURCE_DIR}/component)
target_link_libraries(tst_tkalendoaccessible PRIVATE Kalendo::Widgets Qt6::Test kalendo_warnings)
add_test(NAME tst_tkalendoaccessible COMMAND tst_tkalendoaccessible)
set_tests_properties(tst_tkalendoaccessible PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
