# Puts the starter hall of fame into the run directory, unless a table is already there: the one
# there may be a player's own and is never replaced.
if(EXISTS "${RUN_DIR}/HISCORE.TXT" OR IS_SYMLINK "${RUN_DIR}/HISCORE.TXT")
  return()
endif()
file(MAKE_DIRECTORY "${RUN_DIR}")
file(COPY_FILE "${STARTER}" "${RUN_DIR}/HISCORE.TXT" ONLY_IF_DIFFERENT)
message(STATUS "Tovrask: starter hall of fame put into ${RUN_DIR}")
