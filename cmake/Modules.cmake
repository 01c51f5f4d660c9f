# One static library per folder of sources; a folder with no sources yet becomes an interface library,
# so a module can be filled in without touching the build files.
function(gridmill_module name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} PRIVATE gridmill_warnings)
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    endif()
endfunction()

# Links a module target to its dependencies, whichever kind of library it is.
function(gridmill_link name)
    get_target_property(kind ${name} TYPE)
    if(kind STREQUAL "INTERFACE_LIBRARY")
        target_link_libraries(${name} INTERFACE ${ARGN})
    else()
        target_link_libraries(${name} PUBLIC ${ARGN})
    endif()
endfunction()

# One test executable per folder of tests, registered with CTest. EACH_CASE registers every test case as a
# CTest test of its own (the list is read from the executable when ctest starts), so a long suite prints a
# line as each case finishes and its cases run side by side.
include(GoogleTest)
function(gridmill_test_folder name dir)
    cmake_parse_arguments(PARSE_ARGV 2 arg "EACH_CASE" "" "")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE gridmill_warnings ${arg_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock
        GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
    target_compile_definitions(${name} PRIVATE GRIDMILL_TEST_ASSETS="${GRIDMILL_ASSET_OUT}"
        GRIDMILL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    add_dependencies(${name} gridmill_assets)
    if(arg_EACH_CASE)
        gtest_discover_tests(${name} TEST_PREFIX "${name}." EXTRA_ARGS --gtest_brief=1
            WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_MODE PRE_TEST)
    else()
        add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    endif()
endfunction()
