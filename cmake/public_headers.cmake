# Checks the installed headers: every header under ${INCLUDE}/battlefx
# includes only the standard library, nlohmann-json (which the reference
# host's target passes on) and other installed headers. fmt is the reference
# host's own (linked privately), and the headers beside the sources (the
# reference host's internals under refhost/, the blocks) are not installed.
#   cmake -DINCLUDE=<project>/include -P cmake/public_headers.cmake
file(GLOB_RECURSE headers ${INCLUDE}/battlefx/*.h)
set(wrong)
foreach(header IN LISTS headers)
  file(STRINGS ${header} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "\"([^\"]+)\"")
      if(NOT EXISTS ${INCLUDE}/${CMAKE_MATCH_1})
        list(APPEND wrong "${header}: ${line} (not an installed header)")
      endif()
    elseif(line MATCHES "<([^>]+)>")
      set(name ${CMAKE_MATCH_1})
      if(name MATCHES "/" AND NOT name MATCHES "^nlohmann/")
        list(APPEND wrong "${header}: ${line} (a consumer is not given it)")
      endif()
    endif()
  endforeach()
endforeach()
list(LENGTH headers count)
if(wrong)
  list(JOIN wrong "\n  " text)
  message(FATAL_ERROR "installed headers include what an install does not give:\n  ${text}")
endif()
message(STATUS "${count} installed headers include only installed headers, the standard library and nlohmann-json")
