# Run when installing: writes the menu entry, which names the launcher by its full path.
# In: KRUHOMER_APP_ID, KRUHOMER_DESKTOP_IN, KRUHOMER_DESKTOP_OUT and the install's CMAKE_INSTALL_PREFIX.
set(KRUHOMER_LAUNCHER "${CMAKE_INSTALL_PREFIX}/bin/kruhomer")
# Exec= quotes the path; these would need escapes there, and no sane prefix holds them
if(KRUHOMER_LAUNCHER MATCHES "[\"`$\\\\]")
  message(FATAL_ERROR "The install prefix may not contain \", `, $ or \\: ${CMAKE_INSTALL_PREFIX}")
endif()
configure_file("${KRUHOMER_DESKTOP_IN}" "${KRUHOMER_DESKTOP_OUT}" @ONLY)
