# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (the POSIX thread
# model: GCC 12's win32 model has no std::thread, which the workers need).
# Qt and GoogleTest for Windows are found under VQ_WINDOWS_PREFIX, where
# scripts/install-windows-dependencies builds them; the host's own Qt (moc,
# rcc, uic) runs the code generators. Programs built here run under wine
# through cmake/wine-run, so ctest runs the Windows tests on Linux.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VQ_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VQ_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VQ_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VQ_MINGW_TRIPLE}-windres)

if(NOT VQ_WINDOWS_PREFIX)
  if(DEFINED ENV{VQ_WINDOWS_PREFIX})
    set(VQ_WINDOWS_PREFIX $ENV{VQ_WINDOWS_PREFIX})
  else()
    set(VQ_WINDOWS_PREFIX /opt/vq-windows)
  endif()
endif()
set(VQ_WINDOWS_PREFIX ${VQ_WINDOWS_PREFIX} CACHE PATH "Where Qt and GoogleTest for Windows are installed")
# try_compile projects read the toolchain again and need the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VQ_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${VQ_MINGW_TRIPLE} ${VQ_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's build tools are the host's (Debian's qt6-base-dev-tools, same version).
set(QT_HOST_PATH /usr CACHE PATH "The host's Qt, whose tools build for Windows")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Its CMake packages")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run ${VQ_WINDOWS_PREFIX})
