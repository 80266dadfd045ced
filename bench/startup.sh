#!/bin/sh
# Start-up time of `vantorprint about` (load the plug-in, run the About box headless), as 100
# runs, and the same with the Qt Widgets library loaded into the process first, which is what
# every run cost while the plug-in linked the desktop dialogs. Run after a build.
set -eu
bin=${1:-build/bin}
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME="$config"
"$bin/vantorprint" about >/dev/null
runs() {
  start=$(date +%s%N)
  i=0
  while [ $i -lt 100 ]; do "$@" >/dev/null; i=$((i + 1)); done
  echo $(( ($(date +%s%N) - start) / 100000 ))
}
echo "vantorprint about: $(runs "$bin/vantorprint" about) us per run"
echo "with Qt Widgets loaded: $(runs env LD_PRELOAD=libQt6Widgets.so.6 "$bin/vantorprint" about) us per run"
