#!/usr/bin/env bash
# Installs the GIMP plug-in from the build tree for the current user, to try it out:
# ~/.config/GIMP/2.10/plug-ins/vantorprint-gimp/ gets vantorprint-gimp and the modules it loads.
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
if [ -f "$bin/libOSTSOCK.so" ]; then install -m 644 "$bin/libOSTSOCK.so" "$target/libOSTSOCK.so"; fi
echo "installed into $target"
