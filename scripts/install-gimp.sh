#!/usr/bin/env bash
# Installs the GIMP plug-in from the build tree for the current user, to try it out:
# ~/.config/GIMP/2.10/plug-ins/vantorprint-gimp/ gets vantorprint-gimp, the modules it loads and
# the help pages.
# GIMP finds it at its next start (File > Print with VantorPrint...).
#   scripts/install-gimp.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build}/bin
config=${XDG_CONFIG_HOME:-$HOME/.config}
target=$config/GIMP/2.10/plug-ins/vantorprint-gimp
for f in vantorprint-gimp libVNTRPRNT.so; do
  if [ ! -f "$bin/$f" ]; then
    echo "install-gimp.sh: $bin/$f is missing; build first (scripts/build.sh)" >&2
    exit 1
  fi
done
mkdir -p "$target"
install -m 755 "$bin/vantorprint-gimp" "$target/vantorprint-gimp"
# The modules are not executable, so GIMP does not try to start them as plug-ins.
install -m 644 "$bin/libVNTRPRNT.so" "$target/libVNTRPRNT.so"
# The socket library and the desktop dialogs' module are loaded on demand from the plug-in's
# folder; the Help buttons open the pages beside it.
for f in libOSTSOCK.so libVNTRQT.so; do
  if [ -f "$bin/$f" ]; then install -m 644 "$bin/$f" "$target/$f"; fi
done
for page in "$bin"/*.html; do
  if [ -f "$page" ]; then install -m 644 "$page" "$target/"; fi
done
echo "installed into $target"
