# Start-up of the demo against a minimal Qt Widgets program, as whole
# processes: bench/startup-ratio BUILD_DIR runs both and prints the ratios.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)

add_executable(startup_minimal startup_minimal.cpp)
target_link_libraries(startup_minimal PRIVATE Qt6::Widgets kalendo_warnings)

add_executable(startup_demo startup_demo.cpp)
target_link_libraries(startup_demo PRIVATE Kalendo::Demo kalendo_warnings)
