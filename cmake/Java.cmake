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
