# The distribution's hardening, as its own packages get it: dpkg-buildflags
# with every hardening feature on (fortified functions, the stack protector,
# relro with immediate binding), and position-independent executables. The
# build type keeps choosing the optimisation and the debug information, so
# those flags of dpkg-buildflags are left out; a Debug build is not hardened,
# since fortified functions need an optimised build.
option(CUEWRIGHT_HARDENING "Build the programs with the distribution's hardening flags" ON)

if(CUEWRIGHT_HARDENING AND NOT WIN32 AND NOT CUEWRIGHT_SANITIZE AND NOT CUEWRIGHT_FUZZ)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)

  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(DPKG_BUILDFLAGS)
    set(hardened $<NOT:$<CONFIG:Debug>>)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags EXCLUDE REGEX "^-(O|g|ffile-prefix-map=|fdebug-prefix-map=)")
      foreach(flag IN LISTS flags)
        if(kind STREQUAL LDFLAGS)
          add_link_options($<${hardened}:${flag}>)
        else()
          add_compile_options($<${hardened}:${flag}>)
        endif()
      endforeach()
    endforeach()
  else()
    message(WARNING "dpkg-buildflags was not found: the programs are built without the distribution's hardening flags")
  endif()
endif()
