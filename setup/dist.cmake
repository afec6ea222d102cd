# Copies the distribution files into DIST_DIR (run by the dist target, at build time, so help
# files that appear later are picked up without configuring again).
# SPDX-License-Identifier: GPL-3.0-or-later
file(MAKE_DIRECTORY ${DIST_DIR})

function(dist_file source target mode)
  if(source AND EXISTS ${source})
    file(COPY_FILE ${source} ${DIST_DIR}/${target} ONLY_IF_DIFFERENT)
    file(CHMOD ${DIST_DIR}/${target} PERMISSIONS ${mode})
  else()
    file(REMOVE ${DIST_DIR}/${target})
    if(source)
      message(STATUS "dist: ${target} left out: ${source} is not there yet")
    else()
      message(STATUS "dist: ${target} left out: its program is not part of this build yet")
    endif()
  endif()
endfunction()

set(program OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(data OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
dist_file("${GAME_EXE}" d1 "${program}")
dist_file("${HELP_GERMAN}" d2 "${data}")
dist_file("${HELP_ENGLISH}" d3 "${data}")
dist_file("${SETUP_EXE}" Setup.exe "${program}")
dist_file("${README}" README.TXT "${data}")

# The game's icons, "size=file|size=file": each as icon<size>.png; an icon of a size no longer
# listed goes.
string(REPLACE "|" ";" icons "${ICONS}")
file(GLOB stale_icons ${DIST_DIR}/icon*.png)
foreach(icon IN LISTS icons)
  string(REGEX MATCH "^([0-9]+)=(.*)$" matched "${icon}")
  if(NOT matched)
    message(FATAL_ERROR "dist: an icon is given as size=file, not as \"${icon}\"")
  endif()
  dist_file("${CMAKE_MATCH_2}" icon${CMAKE_MATCH_1}.png "${data}")
  list(REMOVE_ITEM stale_icons ${DIST_DIR}/icon${CMAKE_MATCH_1}.png)
endforeach()
if(stale_icons)
  file(REMOVE ${stale_icons})
endif()
