# Identifiers and addresses that a release sets for itself: cmake -DSNIP_GAME_ID=... etc.
# The defaults are for development builds.
set(SNIP_GAME_ID "snip-and-style" CACHE STRING "Game slug")
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${CMAKE_BINARY_DIR}/generated/BuildSettings.h @ONLY)
