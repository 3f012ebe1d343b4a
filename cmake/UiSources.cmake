# quillnest_ui: windows, dialogs and the Qt implementations of the desktop seams. Everything under ui/
# (sub-folders included) and platform/qt/ is picked up; ui/app/main.cpp is the executable's own.
file(GLOB_RECURSE quillnest_ui_sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/ui/*.cpp ${CMAKE_SOURCE_DIR}/ui/*.h ${CMAKE_SOURCE_DIR}/ui/*.qrc
    ${CMAKE_SOURCE_DIR}/platform/qt/*.cpp ${CMAKE_SOURCE_DIR}/platform/qt/*.h)
list(REMOVE_ITEM quillnest_ui_sources ${CMAKE_SOURCE_DIR}/ui/app/main.cpp)

add_library(quillnest_ui STATIC ${quillnest_ui_sources})
target_link_libraries(quillnest_ui
    PUBLIC quillnest_core Qt6::Gui Qt6::Widgets Qt6::DBus
    PRIVATE quillnest_options)
