#!/usr/bin/env bash
# Peak memory of `vantorprint print` for Grayscale images 2000 pixels wide and 4000, 16000 and
# 32767 rows high (32767 is the tallest image the host can hand over): the peak should not
# grow with the height, since rows are read, converted and written one at a time.
# Uses the programs in $BUILD_DIR (default build); needs /usr/bin/time.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
bin=$build/bin
work=$(mktemp -d /tmp/vantor-bench-memory-XXXXXX)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config

g++ -O2 -std=c++20 bench/tools/make_tiff.cpp -ltiff -o "$work/make_tiff"

printf '%-14s %-8s %12s %14s %10s\n' image channel "job bytes" "peak RSS (kB)" seconds
for height in 4000 16000 32767; do
  image=$work/gray-$height.tif
  "$work/make_tiff" "$image" 2000 "$height" 1 300
  for port in Binary "ASCII base-85"; do
    job=$work/job.ps
    /usr/bin/time -v -o "$work/time.txt" "$bin/vantorprint" print "$image" -m "Vantor Delma" \
      -c "PostScript File" -p "$port" -o "Compress Image Data=on" --yes --output "$job" 2>"$work/err.txt" \
      || { cat "$work/err.txt"; exit 1; }
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
    secs=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
    printf '%-14s %-8s %12s %14s %10s\n' "2000x$height" "${port%% *}" "$(stat -c %s "$job")" "$rss" "$secs"
    rm -f "$job"
  done
  rm -f "$image"
done
