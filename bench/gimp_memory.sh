#!/usr/bin/env bash
# Peak memory of printing a tall Grayscale image from GIMP: GIMP opening the image alone, GIMP
# opening and printing it through plug-in-vantorprint, and the plug-in process's own peak.
# The plug-in reads the image a band of tiles at a time, so its peak should stay flat as the
# image grows taller, and GIMP's should stay what opening costs.
# Uses the programs in $BUILD_DIR (default build); needs gimp and /usr/bin/time.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
work=$(mktemp -d /tmp/vantor-bench-gimp-XXXXXX)
trap 'rm -rf "$work"' EXIT
home=$work/home
mkdir -p "$home"
HOME=$home bash scripts/install-gimp.sh "$build" >/dev/null
plugin=$home/.config/GIMP/2.10/plug-ins/vantorprint-gimp/vantorprint-gimp
g++ -O2 -std=c++20 bench/tools/make_tiff.cpp -ltiff -o "$work/make_tiff"

gimp_batch() {  # gimp_batch TIMEFILE EXPRESSION [VARIABLE=VALUE...]
  local timefile=$1 expression=$2
  shift 2
  /usr/bin/time -v -o "$timefile" env -u XDG_CONFIG_HOME HOME="$home" "$@" gimp -i -d -f -b "$expression" \
    -b '(gimp-quit 0)' >"$work/gimp.out" 2>&1
}
peak() { sed -n 's/.*Maximum resident set size (kbytes): //p' "$1"; }

# The plug-in's own peak: GIMP starts a wrapper that runs the real program (in a folder GIMP does
# not search, beside copies of the modules it loads) under /usr/bin/time.
folder=$(dirname "$plugin")
mkdir -p "$folder/measured"
mv "$plugin" "$folder/measured/"
cp "$folder"/lib*.so "$folder/measured/"
printf '#!/bin/sh\nexec /usr/bin/time -v -a -o %s %s "$@"\n' "$work/plugin.txt" \
  "$folder/measured/vantorprint-gimp" >"$plugin"
chmod 755 "$plugin"

gimp_batch "$work/warm.txt" '(gimp-message "first start")'  # GIMP's first start in a new home
# Every GEGL program's start peaks while babl reads its conversion cache (GIMP's own start
# too); the last column runs without that cache to show what the plug-in itself holds.
printf '%-20s %16s %22s %14s %26s %12s\n' image "GIMP open (kB)" "GIMP open+print (kB)" "plug-in (kB)" \
  "plug-in, no babl cache (kB)" "job bytes"
# The last row adds a small second layer, so the plug-in prints a merged copy of the image.
for run in 4000 30000 30000-layered; do
  height=${run%-layered}
  image=$work/gray-$height.tif
  "$work/make_tiff" "$image" 2000 "$height" 1 300
  load="(car (gimp-file-load RUN-NONINTERACTIVE \"$image\" \"$image\"))"
  if [ "$run" != "$height" ]; then
    load="(let* ((img $load) (l (car (gimp-layer-new img 100 100 GRAYA-IMAGE \"x\" 100 LAYER-MODE-NORMAL))))
      (gimp-image-insert-layer img l 0 0) img)"
  fi
  gimp_batch "$work/open.txt" "$load"
  print="(let* ((img $load) (d (car (gimp-image-get-active-drawable img))))
    (plug-in-vantorprint RUN-NONINTERACTIVE img d \"Vantor Delma\" \"PostScript File\" \"Binary\"
     \"$work/job.ps\" \"Compress Image Data=on\" 0 0 0 0 0 0))"
  rm -f "$work/plugin.txt"
  gimp_batch "$work/print.txt" "$print"
  plugin_peak=$(peak "$work/plugin.txt" | sort -n | tail -1)
  rm -f "$work/plugin.txt"
  gimp_batch "$work/nocache.txt" "$print" BABL_INHIBIT_CACHE=1
  printf '%-20s %16s %22s %14s %26s %12s\n' "2000x$run" "$(peak "$work/open.txt")" "$(peak "$work/print.txt")" \
    "$plugin_peak" "$(peak "$work/plugin.txt" | sort -n | tail -1)" \
    "$(stat -c %s "$work/job.ps" 2>/dev/null || echo none)"
  rm -f "$image" "$work/job.ps"
done
