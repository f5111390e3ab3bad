# Third-party libraries, all from Debian packages installed by tools/setup.sh.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(SQLite3 REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(Boost 1.81 EXACT REQUIRED)
# Fast validating JSON parsing where an answer is mostly skipped (the remote configuration).
find_package(simdjson REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
# Debian ships cpp-httplib as a header plus a compiled library built with OpenSSL, zlib and
# brotli; pkg-config gives both the library and the feature macros the header must be read with.
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
if(QUENDLE_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(QUENDLE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# The UI font comes from the fonts-inter package; its folder is found at configure time.
find_path(QUENDLE_FONT_DIR Inter-Regular.otf
  PATHS /usr/share/fonts/opentype/inter /usr/share/fonts/truetype/inter
  NO_DEFAULT_PATH)
if(NOT QUENDLE_FONT_DIR)
  message(FATAL_ERROR "Inter font not found; run tools/setup.sh")
endif()

# Libraries only some runs need are not linked but opened when first used (engine/dynlib), by
# the soname of the library found here: libcurl (and the TLS stack it brings) for the backend,
# SDL2_mixer (and its codecs) for sound, SDL2_image (and its formats) for image files.
function(quendle_soname out)
  foreach(_library IN LISTS ARGN)
    if(_library MATCHES "\\.so")
      execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${_library}"
                      OUTPUT_VARIABLE _dump RESULT_VARIABLE _result ERROR_QUIET)
      if(_result EQUAL 0 AND _dump MATCHES "SONAME +([^\n ]+)")
        set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  message(FATAL_ERROR "no soname found for ${out} in: ${ARGN}")
endfunction()
get_target_property(_curl_location CURL::libcurl LOCATION)
quendle_soname(QUENDLE_CURL_SONAME "${_curl_location}")
set(_mixer ${SDL2_MIXER_LINK_LIBRARIES})
list(FILTER _mixer INCLUDE REGEX "SDL2_mixer")
quendle_soname(QUENDLE_SDL2_MIXER_SONAME ${_mixer})
set(_image ${SDL2_IMAGE_LINK_LIBRARIES})
list(FILTER _image INCLUDE REGEX "SDL2_image")
quendle_soname(QUENDLE_SDL2_IMAGE_SONAME ${_image})
message(STATUS "Opened when first used: ${QUENDLE_CURL_SONAME}, ${QUENDLE_SDL2_MIXER_SONAME}, "
               "${QUENDLE_SDL2_IMAGE_SONAME}")
