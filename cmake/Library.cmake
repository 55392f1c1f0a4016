# libMebraVelk.so, and velk_add_layer(), by which each layer adds its sources to it.

find_package(Threads REQUIRED)

add_library(MebraVelk SHARED)
add_library(MebraVelk::MebraVelk ALIAS MebraVelk)
set_target_properties(MebraVelk PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
target_compile_features(MebraVelk INTERFACE cxx_std_20)
target_include_directories(MebraVelk INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
target_link_libraries(MebraVelk PRIVATE Threads::Threads)

# The sanitizers bring a heap of their own, and can only watch that one.
if(VELK_SANITIZERS)
    set(VELK_OWN_HEAP OFF)
else()
    set(VELK_OWN_HEAP ON)
endif()

if(VELK_OWN_HEAP)
    # The library replaces operator new inside a host that may have its own.
    #  - A shared libstdc++ would grow our std::strings on the host's heap and we would free them
    #    on ours, so the run time is linked in, and kept out of the host's sight.
    #  - Only functions bind to the library's own definitions. Plain -Bsymbolic would do that to
    #    data too, and a host's write to an exported word would never arrive.
    set(exports ${CMAKE_CURRENT_LIST_DIR}/exports.map)
    target_link_options(MebraVelk PRIVATE
        -static-libstdc++
        LINKER:-Bsymbolic-functions
        LINKER:--exclude-libs,ALL
        LINKER:--version-script=${exports}
        LINKER:--no-undefined)
    set_property(TARGET MebraVelk APPEND PROPERTY LINK_DEPENDS ${exports})
endif()

# velk_add_layer(<name> <source>...)
function(velk_add_layer name)
    add_library(${name} OBJECT ${ARGN})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE
        -fno-semantic-interposition
        -fvisibility-inlines-hidden
        $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)  # or dlclose() could never unload the library
    if(VELK_BUILD_FUZZERS)
        # The coverage that guides them, less what differs between two runs of one input.
        target_compile_options(${name} PRIVATE
            -fsanitize=fuzzer-no-link
            -fno-sanitize-coverage=stack-depth
            -fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/tests/fuzz/ignored-coverage.txt)
    endif()
    target_sources(MebraVelk PRIVATE $<TARGET_OBJECTS:${name}>)
endfunction()
