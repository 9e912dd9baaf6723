# Fails when a file outside src/platform/ includes a system library header
# (SDL, GL, AL, FreeType, fontconfig, FFmpeg, libjpeg, iconv, libzip, sockets,
# ...). Run by the build before the platform library; ROOT is the source tree.
set(forbidden
  "SDL" "epoxy/" "GL/" "AL/" "ft2build" "freetype" "fontconfig/" "libav" "libsw" "jpeglib"
  "iconv\\.h" "zip\\.h" "libdeflate" "sys/socket\\.h" "netinet/" "arpa/" "netdb\\.h" "ifaddrs\\.h"
  "X11/" "sndfile" "mpg123" "libeot/" "lua")
list(JOIN forbidden "|" alternatives)
set(pattern "#[ \t]*include[ \t]*<(${alternatives})")

file(GLOB_RECURSE files RELATIVE "${ROOT}"
  "${ROOT}/src/*.cpp" "${ROOT}/src/*.h" "${ROOT}/tests/*.cpp" "${ROOT}/tests/*.h"
  "${ROOT}/tools/*.cpp" "${ROOT}/tools/*.h" "${ROOT}/bench/*.cpp" "${ROOT}/bench/*.h"
  "${ROOT}/fuzz/*.cpp" "${ROOT}/fuzz/*.h")
set(offenders "")
foreach(f IN LISTS files)
  if(f MATCHES "^src/platform/")
    continue()
  endif()
  file(STRINGS "${ROOT}/${f}" hits REGEX "${pattern}")
  if(hits)
    list(APPEND offenders "${f}: ${hits}")
  endif()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "System library headers belong in src/platform/ only:\n  ${text}")
endif()
