# quillnest_core: the logic and the models, QtCore only. Files are picked up by folder, so a new class
# needs no edit here; the few start-up files that need widgets are listed in UiSources.cmake.
set(QUILLNEST_CORE_DIRS startup storage settings fileinfo items tree commands localisation platform)
set(QUILLNEST_UI_ONLY_STARTUP
    ${CMAKE_SOURCE_DIR}/startup/main.cpp
    ${CMAKE_SOURCE_DIR}/startup/Main.cpp
    ${CMAKE_SOURCE_DIR}/startup/Main.h
    ${CMAKE_SOURCE_DIR}/startup/UnloadAllWindows.cpp
    ${CMAKE_SOURCE_DIR}/startup/UnloadAllWindows.h)

set(quillnest_core_sources)
foreach(dir IN LISTS QUILLNEST_CORE_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND quillnest_core_sources ${dir_sources})
endforeach()
list(REMOVE_ITEM quillnest_core_sources ${QUILLNEST_UI_ONLY_STARTUP})

add_library(quillnest_core STATIC ${quillnest_core_sources})
target_include_directories(quillnest_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(quillnest_core
    PUBLIC Qt6::Core quillnest_schema
    PRIVATE quillnest_options PkgConfig::SQLITE3)
