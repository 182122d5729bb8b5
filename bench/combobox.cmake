# bench_combobox: the combo box base and TKalendo beside a plain QComboBox
# (build in Release; runs offscreen by itself).
find_package(Qt6 6.4 REQUIRED COMPONENTS Test Widgets)
add_executable(bench_combobox ${CMAKE_CURRENT_LIST_DIR}/bench_combobox.cpp)
target_link_libraries(bench_combobox PRIVATE Kalendo::Widgets Qt6::Test benchmark::benchmark
                      kalendo_warnings)
