# One place for the warnings, defines and sanitizer flags every target of the project carries.
add_library(quillnest_options INTERFACE)
target_compile_options(quillnest_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                              -Wold-style-cast)
if(QUILLNEST_WERROR)
    target_compile_options(quillnest_options INTERFACE -Werror)
endif()
target_compile_definitions(quillnest_options INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_FOREACH
    QT_DISABLE_DEPRECATED_BEFORE=0x060400)
if(QUILLNEST_SANITIZE)
    target_compile_options(quillnest_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                       -fno-sanitize-recover=undefined)
    target_link_options(quillnest_options INTERFACE -fsanitize=address,undefined)
endif()
