# Run by CPack on the staged files before it builds the .deb: Debian keeps
# the programs of games in /usr/games. The game finds its data from there
# as from bin/, in ../share/vorendal.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
if(NOT EXISTS "${root}/bin/vorendal")
  message(FATAL_ERROR "no usr/bin/vorendal in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
file(MAKE_DIRECTORY "${root}/games")
file(RENAME "${root}/bin/vorendal" "${root}/games/vorendal")
file(REMOVE_RECURSE "${root}/bin")
