# Identifiers, addresses and names that a release sets for itself, e.g.
#   cmake -DSNIP_PORTAL_URL=https://games.example.org -DSNIP_MOCHI_ID=...
# The defaults are for development builds.
set(SNIP_GAME_ID "snip-and-style" CACHE STRING "Game slug, the same for every language")
set(SNIP_PORTAL_URL "https://www.snipandstyle.example" CACHE STRING "The portal's international site")
set(SNIP_PORTAL_URL_RO "https://ro.snipandstyle.example" CACHE STRING "The portal's Romanian site")
set(SNIP_FACEBOOK_URL "https://www.facebook.com/snipandstyle.example" CACHE STRING "The portal's Facebook page")
set(SNIP_FACEBOOK_URL_RO "https://www.facebook.com/snipandstyle.ro.example" CACHE STRING "The Romanian Facebook page")
set(SNIP_MAKER_URL "www.snipandstyle.example" CACHE STRING "The maker's web address, as the credits show it")
set(SNIP_MAKER_URL_RO "ro.snipandstyle.example" CACHE STRING "The maker's Romanian web address")
set(SNIP_APP_STORE_URL "https://www.snipandstyle.example" CACHE STRING "The maker's web address")
set(SNIP_MOCHI_ID "0123456789abcdef" CACHE STRING "Account identifier at the ad-service provider (16 hex digits)")
set(SNIP_GA_PROPERTY_ID "UA-00000000-1" CACHE STRING "Analytics web-property identifier")
set(SNIP_SUPPORT_EMAIL "support@snipandstyle.example" CACHE STRING "Support e-mail address")
set(SNIP_CREDIT_PROGRAMMING "The Snip & Style team" CACHE STRING "Credits: programming")
set(SNIP_CREDIT_ARTWORK "The Snip & Style team" CACHE STRING "Credits: artwork")
set(SNIP_CREDIT_TESTING "The Snip & Style team" CACHE STRING "Credits: testing")
set(SNIP_CREDIT_PROMOTION "The Snip & Style team" CACHE STRING "Credits: promotion")
# The two digest constants: records and score pushes signed under other values read as
# tampered with, so a release picks its own and the portal's server shares the score one.
set(SNIP_STORE_CONSTANT "k7Rb2mQx9" CACHE STRING "Mixed into the digest of every local record (9 letters or digits)")
set(SNIP_SCORE_CONSTANT "p4Wz8nLc3T" CACHE STRING "Mixed into the digest of a score push; the portal's server holds the same (10 letters or digits)")
if(NOT SNIP_STORE_CONSTANT MATCHES "^[A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9]$")
  message(FATAL_ERROR "SNIP_STORE_CONSTANT must be 9 letters or digits")
endif()
if(NOT SNIP_SCORE_CONSTANT MATCHES "^[A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9]$")
  message(FATAL_ERROR "SNIP_SCORE_CONSTANT must be 10 letters or digits")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${CMAKE_BINARY_DIR}/generated/BuildSettings.h @ONLY)
