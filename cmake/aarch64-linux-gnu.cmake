# Cross build for 64-bit ARM Linux with Debian's cross compiler (g++-aarch64-linux-gnu) and the arm64
# libraries of a multiarch install (libsqlite3-dev:arm64, libgtest-dev:arm64, libgmock-dev:arm64).
#   cmake -S . -B build-arm --toolchain cmake/aarch64-linux-gnu.cmake -DPICQUIZ_WITH_SDL=OFF
# Build-time tools are built for the build machine (tools/host); the game's own programs run under
# qemu-user, so the tests run on this machine too.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# pkg-config answers for the arm64 libraries: the host's .pc files would name the host's folders,
# which find modules (FindEXPAT) search before their own.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

find_program(PICQUIZ_QEMU NAMES qemu-aarch64 qemu-aarch64-static)
if(PICQUIZ_QEMU)
  # Dynamic programs look for their loader and libraries under -L.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PICQUIZ_QEMU} -L /usr/aarch64-linux-gnu)
endif()
