# What `cmake --install` gives a host's author: the library, its headers, and two ways to find them.

include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

# The headers include one another from the project's root, so that root is kept as a folder.
set(headers ${CMAKE_INSTALL_INCLUDEDIR}/MebraVelk)
set(package ${CMAKE_INSTALL_LIBDIR}/cmake/MebraVelk)

install(TARGETS MebraVelk EXPORT MebraVelk INCLUDES DESTINATION ${headers})

# The API, and the values and the object model that it speaks in.
install(DIRECTORY foundation RaidModel DESTINATION ${headers} FILES_MATCHING PATTERN *.h)
foreach(header
        RaidLib/JavaInterface/Lifecycle.h
        RaidLib/JavaInterface/MebraLibSDK.h
        RaidLib/MebraLib.h
        RaidLib/MebraLibInit.h
        RaidLib/MebraLibPlugin.h
        velk/VelkLib.h
        velk/changes/Refusal.h
        velk/events/EventTypes.h)
    cmake_path(GET header PARENT_PATH folder)
    install(FILES ${header} DESTINATION ${headers}/${folder})
endforeach()

install(EXPORT MebraVelk NAMESPACE MebraVelk:: FILE MebraVelkConfig.cmake DESTINATION ${package})
write_basic_package_version_file(MebraVelkConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/MebraVelkConfigVersion.cmake DESTINATION ${package})

# Relative to the file itself, so that `cmake --install --prefix` needs no new configuration.
file(RELATIVE_PATH headers_from_libdir
     ${CMAKE_INSTALL_FULL_LIBDIR} ${CMAKE_INSTALL_FULL_INCLUDEDIR}/MebraVelk)
configure_file(${CMAKE_CURRENT_LIST_DIR}/MebraVelk.pc.in MebraVelk.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/MebraVelk.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
