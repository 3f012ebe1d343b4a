# quillnest_core: the logic and the models, QtCore only. Files are picked up by folder, so a new class
# needs no edit here. platform/qt/ holds the widget side of the desktop seams and belongs to the UI library.
set(QUILLNEST_CORE_DIRS startup storage settings fileinfo items tree commands localisation platform search
    exchange cli)

set(quillnest_core_sources)
foreach(dir IN LISTS QUILLNEST_CORE_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND quillnest_core_sources ${dir_sources})
endforeach()

add_library(quillnest_core STATIC ${quillnest_core_sources})
target_include_directories(quillnest_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(quillnest_core
    PUBLIC Qt6::Core quillnest_schema
    PRIVATE quillnest_options PkgConfig::SQLITE3)
if(TARGET PkgConfig::GIO)
    target_link_libraries(quillnest_core PRIVATE PkgConfig::GIO)
endif()
# The version --version tells is the project's.
target_compile_definitions(quillnest_core PRIVATE QUILLNEST_VERSION="${PROJECT_VERSION}")
