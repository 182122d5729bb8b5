# The date text library's tests: plain GoogleTest, no Qt.
add_executable(test_datetext
    ${CMAKE_CURRENT_LIST_DIR}/test_datetext_support.h
    ${CMAKE_CURRENT_LIST_DIR}/test_datetext_days.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_datetext_format.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_datetext_parse.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_datetext_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_datetext_locale.cpp
)
# The private translation header sits beside the library's sources.
target_include_directories(test_datetext PRIVATE ${PROJECT_SOURCE_DIR}/component)
target_link_libraries(test_datetext PRIVATE Kalendo::DateText GTest::gtest_main kalendo_warnings)
# Each test runs in its own process, so the process-wide settings, the clock
# and the environment a test changes cannot leak into the next one.
gtest_discover_tests(test_datetext DISCOVERY_TIMEOUT 60 PROPERTIES LABELS datetext)
