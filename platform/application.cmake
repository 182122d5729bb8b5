# KalendoPlatform: the application and window layer the demo runs on (the
# application object, forms, standard controls, message box, number text).
# Not installed: only programs of this project link it.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)

qt_add_library(KalendoPlatform STATIC
    include/kalendo/notifyevent.h
    include/kalendo/tapplication.h
    tapplication.cpp
    include/kalendo/tform.h
    tform.cpp
    include/kalendo/tbutton.h
    tbutton.cpp
    include/kalendo/tcheckbox.h
    tcheckbox.cpp
    include/kalendo/tradiogroup.h
    tradiogroup.cpp
    include/kalendo/tmemo.h
    tmemo.cpp
    include/kalendo/thint.h
    thint.cpp
    include/kalendo/showmessage.h
    showmessage.cpp
    guarded.h
    include/kalendo/floattostr.h
    floattostr.cpp
)
add_library(Kalendo::Platform ALIAS KalendoPlatform)
set_target_properties(KalendoPlatform PROPERTIES AUTOMOC ON)
target_include_directories(KalendoPlatform PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
target_link_libraries(KalendoPlatform
    PUBLIC Kalendo::Widgets Qt6::Widgets
    PRIVATE kalendo_warnings)
# The program's icon (MAINICON) is compiled in from resources/mainicon.xpm;
# resources/mainicon.png, the same picture, is what desktop menus get.
target_sources(KalendoPlatform PRIVATE resources/mainicon.xpm)
