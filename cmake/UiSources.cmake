# quillnest_ui: windows, dialogs and the Qt implementations of the desktop seams.
file(GLOB quillnest_ui_sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/ui/*.cpp ${CMAKE_SOURCE_DIR}/ui/*.h ${CMAKE_SOURCE_DIR}/ui/*.qrc
    ${CMAKE_SOURCE_DIR}/platform/qt/*.cpp ${CMAKE_SOURCE_DIR}/platform/qt/*.h)
list(APPEND quillnest_ui_sources
    ${CMAKE_SOURCE_DIR}/startup/Main.cpp
    ${CMAKE_SOURCE_DIR}/startup/Main.h
    ${CMAKE_SOURCE_DIR}/startup/UnloadAllWindows.cpp
    ${CMAKE_SOURCE_DIR}/startup/UnloadAllWindows.h)

add_library(quillnest_ui STATIC ${quillnest_ui_sources})
target_link_libraries(quillnest_ui
    PUBLIC quillnest_core Qt6::Gui Qt6::Widgets Qt6::DBus
    PRIVATE quillnest_options)
