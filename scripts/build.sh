#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR). Extra arguments go to cmake's configure step.
# VANTOR_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
sanitize=OFF
if [ "${VANTOR_SANITIZE:-0}" = 1 ]; then sanitize=ON; fi
cmake -S . -B "$build_dir" -G Ninja -DVANTOR_SANITIZE=$sanitize "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
