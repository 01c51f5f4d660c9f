# The Java bridge needs jni.h: from a JDK here, from the NDK's sysroot in an Android build. The JVM tests also
# need the same JDK's libjvm and javac. Where no JDK is found the bridge and its tests are left out, and the
# configure step says so.
if(ANDROID)
    find_package(JNI)
else()
    find_package(JNI COMPONENTS JVM)
endif()
if(JNI_FOUND AND NOT ANDROID)
    get_filename_component(jdk_home "${JAVA_INCLUDE_PATH}" DIRECTORY)
    find_program(GRIDMILL_JAVAC javac HINTS "${jdk_home}/bin" NO_DEFAULT_PATH)
endif()
set(GRIDMILL_JNI ${JNI_FOUND})
if(NOT GRIDMILL_JNI)
    message(STATUS "No JDK found (jni.h): the Java bridge and its JVM tests are left out")
endif()
