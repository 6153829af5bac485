# What `cmake --install` puts where, and the Debian package `cpack` makes from it.
#   lib/       libK8DBN200, libK8LIB200, libk8platform, libk8platform-qt (versioned sonames,
#              RUNPATH $ORIGIN), pkgconfig/k8db.pc, cmake/K8DB/ (find_package(K8DB))
#   include/k8db/  K8DBN200.h, K8DBN200_constants.h, k8db.hpp (the C++ layer)
#   bin/       mailbox, mailbox-init, k8db, k8view, k8demo
#   share/     applications/mailbox.desktop, icons, k8db/help (the address book's help),
#              doc/k8db (reference pages, HTML reference when Doxygen built it, examples)
set(K8_LIBRARIES K8DBN200 K8LIB200 k8platform_core k8platform_qt)
foreach(lib ${K8_LIBRARIES})
  set_target_properties(${lib} PROPERTIES VERSION ${PROJECT_VERSION}
                        SOVERSION ${PROJECT_VERSION_MAJOR} INSTALL_RPATH "$ORIGIN")
endforeach()

set(K8_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/k8db)
target_include_directories(K8DBN200 INTERFACE
  $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/engine/include>
  $<INSTALL_INTERFACE:${K8_INCLUDE_DIR}>)

# The C++ layer: header-only, over the C API.
add_library(k8db_cxx INTERFACE)
target_link_libraries(k8db_cxx INTERFACE K8DBN200)
target_compile_features(k8db_cxx INTERFACE cxx_std_17)
add_library(K8DB::K8DBN200 ALIAS K8DBN200)
add_library(K8DB::cxx ALIAS k8db_cxx)

# The libraries load each other by their plain names (the platform's LoadLibrary looks for
# lib<NAME>.so beside itself), so the name links belong to the runtime files too.
install(TARGETS ${K8_LIBRARIES} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES engine/include/K8DBN200.h engine/include/K8DBN200_constants.h
        DESTINATION ${K8_INCLUDE_DIR})
if(EXISTS ${CMAKE_SOURCE_DIR}/engine/include/k8db.hpp)
  install(FILES engine/include/k8db.hpp DESTINATION ${K8_INCLUDE_DIR})
endif()

include(CMakePackageConfigHelpers)
set(K8_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/K8DB)
# The imported targets are written by the config file itself (an exported K8DBN200 would drag
# the engine's internal link targets into the export).
set(K8_ENGINE_SONAME libK8DBN200.so.${PROJECT_VERSION_MAJOR})
configure_package_config_file(packaging/K8DBConfig.cmake.in
  ${CMAKE_BINARY_DIR}/packaging/K8DBConfig.cmake INSTALL_DESTINATION ${K8_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/packaging/K8DBConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/packaging/K8DBConfig.cmake
              ${CMAKE_BINARY_DIR}/packaging/K8DBConfigVersion.cmake
        DESTINATION ${K8_CMAKE_DIR})

# pkg-config: paths relative to the .pc file's prefix, so that an installed tree can move.
file(RELATIVE_PATH K8_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
configure_file(packaging/k8db.pc.in ${CMAKE_BINARY_DIR}/packaging/k8db.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/k8db.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

foreach(program mailbox mailbox-init k8db k8view k8demo)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(FILES packaging/mailbox.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES mailbox/resources/icons/MainWindow.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps RENAME mailbox.png)
install(DIRECTORY docs/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/k8db/help)
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}
        FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN "help" EXCLUDE)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(EXISTS ${CMAKE_SOURCE_DIR}/examples)
  install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
endif()

# cpack: one Debian package with everything above.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME k8db)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "K8 developers <k8@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "relational database engine on dBase files, its shell k8db and the mailbox address book")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libqt6core6, libqt6gui6, libqt6widgets6, libqt6printsupport6, fonts-liberation2")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
