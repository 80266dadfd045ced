#!/usr/bin/env bash
# Cross-builds the Windows module, socket library and host program into build-win32/bin/ (or
# $WIN32_BUILD_DIR) with mingw-w64. WIN_ARCH=x86_64 builds the 64-bit programs into build-win64/
# instead. Extra arguments go to cmake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${WIN_ARCH:-i686}
default_dir=build-win32
if [ "$arch" = x86_64 ]; then default_dir=build-win64; fi
build_dir=${WIN32_BUILD_DIR:-$default_dir}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-$arch-w64-mingw32.cmake" \
  -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
