#!/usr/bin/env bash
# Cross-builds the Windows module, socket library and host program into build-win32/bin/ (or
# $WIN32_BUILD_DIR) with mingw-w64. Extra arguments go to cmake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${WIN32_BUILD_DIR:-build-win32}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-i686-w64-mingw32.cmake" \
  -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
