# Install rules and the Linux packages (included last, once every target exists).
#
# Components: "client" is the program as users get it; "demo_server" is the stand-in, for
# the install check and the demo; "sonda" is the install check's program, which starts like
# the client and ends at the sign-in screen. The packages hold the client alone.
include(GNUInstallDirs)

set(veridan_client_libraries platform platform_ui core app)

if(WIN32)
  # Windows (not run on these machines; the steps are in docs/windows.md): the DLLs the
  # program links that are not Qt's go beside it, then windeployqt adds Qt's libraries and
  # plug-ins at install time.
  install(TARGETS veridan3 RUNTIME_DEPENDENCY_SET veridan3_dlls RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
          COMPONENT client)
  get_filename_component(veridan_compiler_dir "${CMAKE_CXX_COMPILER}" DIRECTORY)
  list(TRANSFORM CMAKE_PREFIX_PATH APPEND "/bin" OUTPUT_VARIABLE veridan_prefix_bins)
  install(RUNTIME_DEPENDENCY_SET veridan3_dlls
          PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-" "^Qt6"
          POST_EXCLUDE_REGEXES "[/\\\\][Ss]ystem32[/\\\\]"
          DIRECTORIES "${veridan_compiler_dir}" ${veridan_prefix_bins}
          DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT client)
  find_program(VERIDAN_WINDEPLOYQT NAMES windeployqt6 windeployqt
               HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" REQUIRED)
  install(CODE "set(VERIDAN_WINDEPLOYQT \"${VERIDAN_WINDEPLOYQT}\")
set(VERIDAN_BINDIR \"${CMAKE_INSTALL_BINDIR}\")" COMPONENT client)
  install(SCRIPT "${CMAKE_CURRENT_LIST_DIR}/VeridanWindowsDeploy.cmake" COMPONENT client)
else()
  install(TARGETS veridan3 RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT client)
endif()
install(TARGETS veridan3_demo_server RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT demo_server)
install(TARGETS veridan3_sonda RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT sonda)

if(VERIDAN_SHARED_LIBS)
  # The project's own libraries live in a private folder beside the program and are
  # found through the program's RUNPATH, never through the build tree.
  set(veridan_private_libdir "${CMAKE_INSTALL_LIBDIR}/veridan3")
  file(RELATIVE_PATH veridan_bin_to_lib "/${CMAKE_INSTALL_BINDIR}" "/${veridan_private_libdir}")
  set_target_properties(veridan3 veridan3_sonda veridan3_demo_server PROPERTIES INSTALL_RPATH "$ORIGIN/${veridan_bin_to_lib}")
  # A RUNPATH serves only its own object's needs: each library finds its siblings itself.
  set_target_properties(${veridan_client_libraries} demo_server_lib PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${veridan_client_libraries} LIBRARY DESTINATION "${veridan_private_libdir}" COMPONENT client
          RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT client)
  install(TARGETS demo_server_lib LIBRARY DESTINATION "${veridan_private_libdir}" COMPONENT demo_server
          RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT demo_server)
endif()

# CPack: one package of the client component, as a tarball and a Debian package.
set(CPACK_PACKAGE_NAME "veridan3")
set(CPACK_PACKAGE_VENDOR "${VERIDAN_INSTALLER_PUBLISHER}")
set(CPACK_PACKAGE_CONTACT "${VERIDAN_INSTALLER_PUBLISHER} <${VERIDAN_SUPPORT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "VERIDAN III, the desktop client of the county school-administration service")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://${VERIDAN_WEB_ADDRESS}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "VERIDAN III")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
set(CPACK_GENERATOR "TGZ;DEB")
set(CPACK_SOURCE_GENERATOR "")
# Only the client component goes in, whatever else the tree installs.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};client;/")
set(CPACK_PACKAGE_FILE_NAME "veridan3-${PROJECT_VERSION}-${VERIDAN_BUILD_NUMBER}-Linux-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_STRIP_FILES ON)

# The build number rides as the Debian revision: 1.11.20-38.
set(CPACK_DEBIAN_PACKAGE_RELEASE "${VERIDAN_BUILD_NUMBER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
# The linked libraries (Qt 6, QCoro, QtKeychain, QuaZip, libxlsxwriter, expat, zint) come
# from dpkg-shlibdeps; what Qt opens at run time is named here: its TLS backend loads
# OpenSSL, the platform plug-ins beyond xcb and offscreen are in qt6-qpa-plugins.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libssl3, qt6-qpa-plugins")
# Saved passwords need a desktop secret service; without one sign-in still works.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-keyring")
if(VERIDAN_SHARED_LIBS)
  # dpkg-shlibdeps runs in the staging folder (the Debian package installs below /usr).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "usr/${veridan_private_libdir}")
endif()

if(WIN32)
  # An NSIS installer (not run on these machines): Start-menu entry, uninstaller, and
  # the previous version removed first.
  set(CPACK_GENERATOR "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "veridan3-${PROJECT_VERSION}-${VERIDAN_BUILD_NUMBER}-win64")
  set(CPACK_PACKAGE_EXECUTABLES "veridan3" "VERIDAN III")
  set(CPACK_NSIS_DISPLAY_NAME "VERIDAN III")
  set(CPACK_NSIS_PACKAGE_NAME "VERIDAN III")
  set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\veridan3.exe")
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  set(CPACK_NSIS_URL_INFO_ABOUT "https://${VERIDAN_WEB_ADDRESS}")
  set(CPACK_NSIS_CONTACT "${VERIDAN_SUPPORT_EMAIL}")
endif()

include(CPack)
