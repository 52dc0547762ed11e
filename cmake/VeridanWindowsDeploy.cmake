# Install-time step on Windows (not run on these machines): Qt's libraries and the
# plug-ins the client needs beside the installed program. VERIDAN_WINDEPLOYQT and
# VERIDAN_BINDIR come from the install rules.
set(bin "${CMAKE_INSTALL_PREFIX}/${VERIDAN_BINDIR}")
execute_process(COMMAND "${VERIDAN_WINDEPLOYQT}" --release --no-translations --compiler-runtime "${bin}/veridan3.exe"
                COMMAND_ERROR_IS_FATAL ANY)
# Without these the window, the icons, the images or HTTPS would fail only when first used.
foreach(folder platforms imageformats iconengines tls)
  file(GLOB found "${bin}/${folder}/*.dll")
  if(NOT found)
    message(FATAL_ERROR "windeployqt left no plug-ins in ${bin}/${folder}")
  endif()
endforeach()
if(NOT EXISTS "${bin}/platforms/qwindows.dll")
  message(FATAL_ERROR "windeployqt left no Windows platform plug-in (platforms/qwindows.dll)")
endif()
