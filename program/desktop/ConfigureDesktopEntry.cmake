# Run at install time (install(CODE) in the top CMakeLists.txt sets
# desktop_in, desktop_out, bindir and wm_class): writes the desktop entry
# with the absolute path of the launcher in the prefix being installed to,
# so that the menu starts the program whatever the session's PATH. The
# prefix is read here, not when the build is configured, because
# `cmake --install --prefix` chooses it only now.
if(IS_ABSOLUTE "${bindir}")
  set(launcher "${bindir}/rubano")
else()
  set(launcher "${CMAKE_INSTALL_PREFIX}/${bindir}/rubano")
endif()
# The desktop entry's Exec quotes the path as a whole; the characters that
# would need escaping inside the quotes are refused instead of written wrong.
if(launcher MATCHES "[\"`$\\\\]")
  message(FATAL_ERROR "The launcher's path ${launcher} holds a quote, a backquote, a dollar or a "
                      "backslash, which the desktop entry cannot name; choose another prefix.")
endif()
set(LEDGER_LAUNCHER_EXEC "\"${launcher}\"")
set(LEDGER_WM_CLASS "${wm_class}")
configure_file("${desktop_in}" "${desktop_out}" @ONLY)
