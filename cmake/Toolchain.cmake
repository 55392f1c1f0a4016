# What every target of the project is compiled with, and how its programs are started.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

add_compile_options(-Wall -Wextra -Werror -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)

# Without this, stat() and readdir() of a 32-bit process fail on large inode numbers.
add_compile_definitions(_FILE_OFFSET_BITS=64)

if(VELK_SANITIZERS)
    add_compile_options(-fsanitize=${VELK_SANITIZERS} -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${VELK_SANITIZERS})
endif()

# Some 64-bit kernels run no 32-bit programs. VELK_EMULATOR then starts them; otherwise it is empty.
set(VELK_EMULATOR "")
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    include(CheckCXXSourceRuns)
    check_cxx_source_runs("int main() { return 0; }" VELK_KERNEL_RUNS_32_BIT)
    if(NOT VELK_KERNEL_RUNS_32_BIT AND VELK_BUILD_TESTS)
        find_program(VELK_QEMU qemu-i386 REQUIRED)
        set(VELK_EMULATOR ${VELK_QEMU})
        set(CMAKE_CROSSCOMPILING_EMULATOR ${VELK_EMULATOR})
    endif()
endif()
