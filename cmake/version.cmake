# Reads the version from include/battlefx/version.h, the one place a release
# changes it, into bfx_version ("MAJOR.MINOR.PATCH"), before project() takes
# it. The header's text must agree with its three numbers.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../include/battlefx/version.h bfx_version_lines
     REGEX "^#define BFX_VERSION_(MAJOR|MINOR|PATCH|STRING) ")
foreach(line IN LISTS bfx_version_lines)
  string(REGEX MATCH "^#define BFX_VERSION_([A-Z]+) \"?([0-9.]+)\"?" matched "${line}")
  set(bfx_version_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
endforeach()
set(bfx_version ${bfx_version_MAJOR}.${bfx_version_MINOR}.${bfx_version_PATCH})
if(NOT bfx_version STREQUAL bfx_version_STRING)
  message(FATAL_ERROR "include/battlefx/version.h: BFX_VERSION_STRING \"${bfx_version_STRING}\" does not match "
                      "its numbers ${bfx_version}")
endif()
