# The browser build, configured with emcmake by `make web`: the libraries come from the prefix that
# scripts/web-prefix builds, the assets from a native build's asset tree, preloaded into the page's files.
# Only the game and its executable are built here; tools, tests and benchmarks run natively.
set(GRIDMILL_WEB_PREFIX "" CACHE PATH "SDL2, Bullet and the header-only libraries built for the browser")
set(GRIDMILL_WEB_ASSETS "" CACHE PATH "the built asset tree to preload")
if(NOT EXISTS "${GRIDMILL_WEB_PREFIX}/lib/libSDL2.a" OR NOT EXISTS "${GRIDMILL_WEB_ASSETS}/Scenes")
    message(FATAL_ERROR "the browser build needs GRIDMILL_WEB_PREFIX (from scripts/web-prefix) and "
                        "GRIDMILL_WEB_ASSETS (a native build's assets); `make web` sets both")
endif()
enable_language(C)
set(prefix ${GRIDMILL_WEB_PREFIX})

# The same target names as the native packages give, so the module files need no second form.
function(gridmill_web_import name)
    cmake_parse_arguments(arg "" "" "INCLUDE;LINK" ${ARGN})
    add_library(${name} INTERFACE IMPORTED)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDE}"
                                             INTERFACE_LINK_LIBRARIES "${arg_LINK}")
endfunction()

add_library(gridmill_web_stb STATIC ${PROJECT_SOURCE_DIR}/src/app/web/StbImplementation.c)
target_include_directories(gridmill_web_stb SYSTEM PUBLIC ${prefix}/include)

gridmill_web_import(nlohmann_json::nlohmann_json INCLUDE ${prefix}/include)
gridmill_web_import(SDL2::SDL2 INCLUDE ${prefix}/include/SDL2 LINK ${prefix}/lib/libSDL2.a)
gridmill_web_import(Threads::Threads)
gridmill_web_import(PkgConfig::STB INCLUDE ${prefix}/include LINK gridmill_web_stb)
gridmill_web_import(PkgConfig::BULLET INCLUDE ${prefix}/include/bullet
    LINK "${prefix}/lib/libBulletDynamics.a;${prefix}/lib/libBulletCollision.a;${prefix}/lib/libLinearMath.a")
gridmill_web_import(PkgConfig::OPENAL LINK openal)
gridmill_web_import(PkgConfig::GLES)

set(GRIDMILL_ASSET_OUT /assets)
add_custom_target(gridmill_assets)
add_subdirectory(src)

set(web ${PROJECT_SOURCE_DIR}/src/app/web)
target_sources(gridmill PRIVATE ${web}/WebRunner.cpp ${web}/PageProbe.cpp)
set_target_properties(gridmill PROPERTIES SUFFIX .js)
target_link_options(gridmill PRIVATE
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
    -sALLOW_MEMORY_GROWTH=1 -sMINIFY_HTML=0 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','FS']"
    "SHELL:--pre-js ${web}/Storage.js" "SHELL:--pre-js ${web}/Sound.js"
    "SHELL:--preload-file ${GRIDMILL_WEB_ASSETS}@/assets"
    # The asset tree is also a CMake build folder; its bookkeeping stays out of the download.
    "--exclude-file=*/CMakeFiles" "--exclude-file=*.cmake")
# The preloaded data is packed at link time: a changed asset or page script links again.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${GRIDMILL_WEB_ASSETS}/*)
set_property(TARGET gridmill APPEND PROPERTY LINK_DEPENDS ${web_assets} ${web}/Storage.js ${web}/Sound.js)
configure_file(${web}/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
