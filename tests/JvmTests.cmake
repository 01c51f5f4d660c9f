# The tests against a real Java VM run in processes of their own: a process starts one VM at most, and the
# VM takes signals for itself. Their files end in JvmTest.cpp and leave the folder executables.
foreach(folder_test test_engine_platform test_game)
    get_target_property(folder_sources ${folder_test} SOURCES)
    list(FILTER folder_sources EXCLUDE REGEX "JvmTest\\.cpp$")
    set_target_properties(${folder_test} PROPERTIES SOURCES "${folder_sources}")
endforeach()

if(NOT GRIDMILL_JNI OR NOT GRIDMILL_JAVAC)
    add_test(NAME test_jvm COMMAND ${CMAKE_COMMAND} -E echo
        "SKIPPED: no JDK found (jni.h, libjvm, javac); the Java bridge is not built and not tested")
    set_tests_properties(test_jvm PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED")
    return()
endif()

# The Java stand-ins, compiled with the engine's own player class.
file(GLOB_RECURSE jvm_java_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/engine/platform/java/*.java
    ${CMAKE_CURRENT_SOURCE_DIR}/engine/platform/java/*.java ${CMAKE_CURRENT_SOURCE_DIR}/game/java/*.java)
set(jvm_classes ${CMAKE_CURRENT_BINARY_DIR}/jvm-classes)
add_custom_command(OUTPUT ${jvm_classes}/compiled
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${jvm_classes}
    COMMAND ${GRIDMILL_JAVAC} -Xlint:all -Werror -d ${jvm_classes} ${jvm_java_sources}
    COMMAND ${CMAKE_COMMAND} -E touch ${jvm_classes}/compiled
    DEPENDS ${jvm_java_sources}
    COMMENT "Compiling the Java stand-ins")
add_custom_target(gridmill_jvm_classes DEPENDS ${jvm_classes}/compiled)

function(gridmill_jvm_test name sources)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE gridmill_warnings ${ARGN} JNI::JVM GTest::gtest GTest::gmock
        GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
    target_compile_definitions(${name} PRIVATE GRIDMILL_JVM_CLASSES="${jvm_classes}"
        GRIDMILL_TEST_ASSETS="${GRIDMILL_ASSET_OUT}" GRIDMILL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    add_dependencies(${name} gridmill_jvm_classes gridmill_assets)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    if(GRIDMILL_SANITIZE)
        # The leak checker does not scan the VM's own memory, so it takes what the VM allocated for itself as
        # lost; those allocations are left to the VM. Ours, and every other check, stay on.
        set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION
            "LSAN_OPTIONS=string_append::suppressions=${CMAKE_CURRENT_SOURCE_DIR}/JvmLeaks.supp")
    endif()
endfunction()

file(GLOB engine_jvm_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/engine/platform/*JvmTest.cpp)
file(GLOB game_jvm_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/game/*JvmTest.cpp)
gridmill_jvm_test(test_engine_platform_jvm "${engine_jvm_tests}" engine_platform)
gridmill_jvm_test(test_game_jvm "${game_jvm_tests}" game)
