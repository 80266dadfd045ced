#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The Windows builds first (32-bit, and the 64-bit one): the Linux build's tests run them under
# Wine and compare.
bash scripts/build-win32.sh
WIN_ARCH=x86_64 bash scripts/build-win32.sh
bash scripts/build.sh
build_dir=${BUILD_DIR:-build}
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 600
