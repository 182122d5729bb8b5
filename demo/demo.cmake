# The demo program KLD_DEMO. Its start-up and window code is a static library,
# so that the end-to-end tests and the start-up bench run exactly that code.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)

qt_add_library(KalendoDemo STATIC
    kld_demo.h
    kld_demo.cpp
    kld_w1.h
    kld_w1.cpp
    kld_w1.ui
    kld_w2.h
    kld_w2.cpp
    kld_w2.ui
)
add_library(Kalendo::Demo ALIAS KalendoDemo)
# String connections: the layout binds handlers by name, and the receiver's
# static type in the generated code is TForm, which has none of them.
set_target_properties(KalendoDemo PROPERTIES
    AUTOMOC ON
    AUTOUIC ON
    AUTOUIC_OPTIONS "--connections=string")
# The window headers derive from their uic classes: users need the generated
# headers too.
target_include_directories(KalendoDemo PUBLIC
    ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_BINARY_DIR}/KalendoDemo_autogen/include)
target_link_libraries(KalendoDemo
    PUBLIC Kalendo::Platform Kalendo::Widgets Qt6::Widgets
    PRIVATE kalendo_warnings)

qt_add_executable(KLD_DEMO main.cpp)
set_target_properties(KLD_DEMO PROPERTIES OUTPUT_NAME KLD_DEMO)
target_link_libraries(KLD_DEMO PRIVATE KalendoDemo kalendo_warnings)
