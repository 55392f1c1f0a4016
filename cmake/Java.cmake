# The JDK. The library needs only its jni.h, which serves both word sizes, and links nothing of it.

find_package(Java 11 REQUIRED COMPONENTS Runtime Development)
include(UseJava)
set(CMAKE_JAVA_COMPILE_FLAGS -Xlint:all -Werror -encoding UTF-8)

file(REAL_PATH ${Java_JAVAC_EXECUTABLE} javac)
cmake_path(GET javac PARENT_PATH jdk_programs)
cmake_path(GET jdk_programs PARENT_PATH jdk)
add_library(jni_headers INTERFACE)
target_include_directories(jni_headers SYSTEM INTERFACE ${jdk}/include ${jdk}/include/linux)

# velk_add_jar(<name> [<jar that it uses>...])
#
# Every Java source in and below the current folder, as java/<name>.jar of the build folder.
function(velk_add_jar name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.java)
    add_jar(${name} SOURCES ${sources} INCLUDE_JARS ${ARGN} OUTPUT_DIR ${PROJECT_BINARY_DIR}/java)
endfunction()

# velk_java_options(<variable> <java>)
#
# The options that each start of that VM by the launchers and tests takes beside -Xcheck:jni. From
# Java 24 on, a VM warns when a class loads a native library unless native access is granted; a VM
# that is too old for the option refuses to start with it, so the VM itself is asked.
function(velk_java_options variable java)
    execute_process(COMMAND ${java} --enable-native-access=ALL-UNNAMED -version
                    RESULT_VARIABLE refused OUTPUT_QUIET ERROR_QUIET)
    set(options "")
    if(refused EQUAL 0)
        set(options --enable-native-access=ALL-UNNAMED)
    endif()
    set(${variable} "${options}" PARENT_SCOPE)
endfunction()

# velk_java_version(<variable> <java>)
#
# The major version that the `release` file beside that VM's programs names, or 0.
function(velk_java_version variable java)
    file(REAL_PATH ${java} program)
    cmake_path(GET program PARENT_PATH programs)
    cmake_path(GET programs PARENT_PATH home)
    set(version 0)
    if(EXISTS ${home}/release)
        file(STRINGS ${home}/release line REGEX "^JAVA_VERSION=")
        if(line MATCHES "\"(1\\.)?([0-9]+)")
            set(version ${CMAKE_MATCH_2})
        endif()
    endif()
    set(${variable} ${version} PARENT_SCOPE)
endfunction()

# A second VM for the Java tests of a 64-bit build, newer than the one that builds: the newest
# `bin/java` under /usr/lib/jvm, going by the major version in its `release` file. Set
# VELK_NEWER_JAVA to a `java` program to choose one, or to OFF for none.
set(VELK_NEWER_JAVA "" CACHE STRING "A newer Java VM for the Java tests; empty: the newest found")
set(velk_newer_java "")
set(velk_newer_java_version ${Java_VERSION_MAJOR})
if(VELK_NEWER_JAVA STREQUAL "")
    file(GLOB candidates /usr/lib/jvm/*/bin/java)
elseif(VELK_NEWER_JAVA)
    set(candidates ${VELK_NEWER_JAVA})
endif()
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    foreach(candidate IN LISTS candidates)
        velk_java_version(version ${candidate})
        if(version GREATER velk_newer_java_version)
            set(velk_newer_java ${candidate})
            set(velk_newer_java_version ${version})
        endif()
    endforeach()
endif()
if(VELK_NEWER_JAVA AND NOT velk_newer_java)
    message(WARNING "VELK_NEWER_JAVA is not a 64-bit VM newer than ${Java_JAVA_EXECUTABLE}")
endif()
