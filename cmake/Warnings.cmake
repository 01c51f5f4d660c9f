# Warnings are errors everywhere in our own code.
add_library(gridmill_warnings INTERFACE)
target_compile_options(gridmill_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual -Wimplicit-fallthrough -Werror
    # GCC 12 reports std::string internals at -O3 (a known false positive of -Wrestrict).
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)

if(GRIDMILL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
