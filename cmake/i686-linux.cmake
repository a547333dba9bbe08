# SPDX-License-Identifier: MIT
# The 32-bit x86 build for the Pentium-class PCs that hold the ISA cards and the old
# parallel-port readers. i686 (Pentium Pro) is the floor: no MMX, SSE or anything later,
# so the programs run on any of those machines. Static, so that an old or minimal
# installation needs no matching C++ runtime.
#   cmake -S . -B build-i386 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

# Debian's multilib compiler (g++-multilib) builds and links the 32-bit code.
# GoogleTest's own build also wants the C compiler.
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT "-m32 -march=i686 -mtune=generic")
set(CMAKE_CXX_FLAGS_INIT "-m32 -march=i686 -mtune=generic")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")

# Libraries come from Debian's i386 packages (libfoo-dev:i386), never from the build
# machine's own architecture.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig)

set(VORPELT_STATIC ON CACHE BOOL "Link the programs statically")
