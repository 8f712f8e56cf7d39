# bfx_require(<package> [<version>] DEBIAN <debian package> FOR <what needs it>)
# finds a package battlefx depends on; when it is missing, configuring stops
# with one line naming the package, what needs it and that tools/setup
# installs it (taken in by another project: or which option leaves it out).
macro(bfx_require package)
  cmake_parse_arguments(bfx_require "" "DEBIAN;FOR;OPTION" "" ${ARGN})
  find_package(${package} ${bfx_require_UNPARSED_ARGUMENTS} QUIET)
  if(NOT ${package}_FOUND)
    string(CONCAT bfx_require_text "battlefx: ${bfx_require_FOR} needs ${package}, which is not installed (Debian "
                  "package ${bfx_require_DEBIAN}): tools/setup installs it")
    if(NOT PROJECT_IS_TOP_LEVEL AND bfx_require_OPTION)
      string(APPEND bfx_require_text ", or configure battlefx with -D${bfx_require_OPTION}=OFF")
    endif()
    message(FATAL_ERROR " ${bfx_require_text}")  # the leading space keeps CMake from wrapping it
  endif()
endmacro()
