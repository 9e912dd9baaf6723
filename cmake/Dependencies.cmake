# Third-party libraries. Only src/platform/ includes their headers: the
# platform library links them privately (src/CMakeLists.txt), so no other
# target sees their include folders, and the seam check refuses the rest.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(LIBEOT REQUIRED IMPORTED_TARGET libeot)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.1)
find_package(JPEG REQUIRED)

if(QEL_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(QEL_BENCH)
  find_package(benchmark REQUIRED)
endif()
