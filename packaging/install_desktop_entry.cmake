# Install step for the desktop entry: its Exec line names the launcher by the prefix being installed to.
# Set by the caller: TOVRASK_DESKTOP_TEMPLATE, TOVRASK_DESKTOP_WORKDIR, TOVRASK_DESKTOP_NAME (the file's
# name), TOVRASK_BINDIR, TOVRASK_DATADIR.

if(IS_ABSOLUTE "${TOVRASK_BINDIR}")
  set(launcher "${TOVRASK_BINDIR}/tovrask")
else()
  set(launcher "${CMAKE_INSTALL_PREFIX}/${TOVRASK_BINDIR}/tovrask")
endif()
# A relative prefix is taken from the current directory, as the install itself takes it.
file(REAL_PATH "." here)
cmake_path(ABSOLUTE_PATH launcher BASE_DIRECTORY "${here}" NORMALIZE)
if(launcher MATCHES "[\n\r\t]")
  message(FATAL_ERROR "Tovrask install: a desktop entry cannot name the launcher '${launcher}'")
endif()

# Quoting of the Exec key: reserved characters need the argument in double quotes, with " ` $ \
# escaped inside; the value as a whole then escapes \ once more, and % stands for itself as %%.
set(exec "${launcher}")
if(exec MATCHES "[^A-Za-z0-9/._+-]")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(TOVRASK_DESKTOP_EXEC "${exec}")

# One work file per destination, so that installs to several prefixes at once do not share it.
string(MD5 key "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(entry "${TOVRASK_DESKTOP_WORKDIR}/${key}/${TOVRASK_DESKTOP_NAME}")
configure_file("${TOVRASK_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
if(IS_ABSOLUTE "${TOVRASK_DATADIR}")
  set(destination "${TOVRASK_DATADIR}/applications")
else()
  set(destination "${CMAKE_INSTALL_PREFIX}/${TOVRASK_DATADIR}/applications")
endif()
file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${entry}")
