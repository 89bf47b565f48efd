# Run when installing: writes the menu entry, which names the launcher by its full path.
# In: KRUHOMER_APP_ID, KRUHOMER_DESKTOP_IN, KRUHOMER_DESKTOP_OUT and the install's CMAKE_INSTALL_PREFIX.
set(KRUHOMER_LAUNCHER "${CMAKE_INSTALL_PREFIX}/bin/kruhomer")
# Exec= takes a plain path as it is: simple readers (xdg-open without a desktop) do not undo
# quotes. Any other path is quoted; the characters that would need escapes inside the quotes
# are refused, no sane prefix holds them.
if(KRUHOMER_LAUNCHER MATCHES "^[A-Za-z0-9/._+-]+$")
  set(KRUHOMER_EXEC "${KRUHOMER_LAUNCHER}")
elseif(KRUHOMER_LAUNCHER MATCHES "[\"`$\\\\]")
  message(FATAL_ERROR "The install prefix may not contain \", `, $ or \\: ${CMAKE_INSTALL_PREFIX}")
else()
  set(KRUHOMER_EXEC "\"${KRUHOMER_LAUNCHER}\"")
endif()
configure_file("${KRUHOMER_DESKTOP_IN}" "${KRUHOMER_DESKTOP_OUT}" @ONLY)
