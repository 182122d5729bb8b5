# The combo box base (platform/): list, text and style; key delivery; focus
# delivery; the published properties. Headless through the offscreen platform.
find_package(Qt6 6.4 REQUIRED COMPONENTS Test Widgets)

foreach(kalendo_combobox_test IN ITEMS comboboxlist comboboxkeys comboboxfocus comboboxproperties)
    if(NOT EXISTS ${CMAKE_CURRENT_LIST_DIR}/tst_${kalendo_combobox_test}.cpp)
        continue()
    endif()
    add_executable(tst_${kalendo_combobox_test}
        ${CMAKE_CURRENT_LIST_DIR}/tst_${kalendo_combobox_test}.cpp
        ${CMAKE_CURRENT_LIST_DIR}/comboboxfixture.h)
    set_target_properties(tst_${kalendo_combobox_test} PROPERTIES AUTOMOC ON)
    target_link_libraries(tst_${kalendo_combobox_test}
        PRIVATE Kalendo::Widgets Qt6::Test kalendo_warnings)
    add_test(NAME platform.${kalendo_combobox_test} COMMAND tst_${kalendo_combobox_test})
    set_tests_properties(platform.${kalendo_combobox_test} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        LABELS "widgets")
endforeach()
