#!/usr/bin/env bash
# Our print job beside its peers and the machine's floor, on images this script makes itself.
#
#   peers:  tifftopnm | pnmtops -level=2 -psfilter -rle -ascii85   (packed ASCII85 PostScript)
#           ImageMagick convert ps2:                                (Level 2 PostScript)
#   floors: tiffcp -c none  (read the TIFF, write it uncompressed)
#           djpeg, pngtopnm (decode the JPEG or PNG) to /dev/null
#
# Every command of a row runs in the same round, one after the other, ROUNDS times (default
# 3); the table shows median wall-clock seconds, the ratios, output sizes and peak memory
# (maximum resident set size from /usr/bin/time -v; for a pipeline, its largest process).
#   ours a85  = ASCII85 + packed (Compress Image Data on), the job pnmtops is compared with
#   ours bin  = binary, not packed, the job tiffcp -c none is compared with
# For JPEG and PNG the floor is the decoder plus our job on the same image as TIFF.
# Uses the programs in $BUILD_DIR (default build); SIZES=small runs quick 1 and 4 MP images.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${BUILD_DIR:-build}")
rounds=${ROUNDS:-3}
# Files live in memory (/dev/shm) when there is room, so that the disk's write-back does not
# time the runs; every output is removed before the next run.
base=/tmp
[ -d /dev/shm ] && [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -gt 4000000 ] && base=/dev/shm
work=$(mktemp -d "$base/vantor-bench-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
# ImageMagick's convert (another program may shadow the name on the PATH). Debian's policy
# forbids writing PostScript; the peer runs with a copy of the policy that allows it, bound
# over the system file in a private mount namespace.
sed -E 's/(rights=")none(" pattern="(PS|PS2|PS3|EPS)")/\1read|write\2/' /etc/ImageMagick-6/policy.xml >"$work/policy.xml"
convert=(unshare -rm sh -c 'mount --bind "$0" /etc/ImageMagick-6/policy.xml && exec /usr/bin/convert "$@"' "$work/policy.xml")

g++ -O2 -std=c++20 bench/tools/make_tiff.cpp -ltiff -o "$work/make_tiff"

if [ "${SIZES:-}" = small ]; then small=(1000 1000); large=(2000 2000); mid=(1500 1000)
else small=(4000 3000); large=(8000 6000); mid=(6000 4000); fi

# Runs "$@" under /usr/bin/time after removing OUTPUT; appends "seconds kB output-bytes" to
# TIMES.   measure TIMES OUTPUT COMMAND...
measure() {
  local out=$1 product=$2; shift 2
  local start end secs rss size=-
  rm -f "$product"
  start=$(date +%s%N)
  /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null 2>"$work/err.txt" || { cat "$work/err.txt" >&2; exit 1; }
  end=$(date +%s%N)
  secs=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
  [ -f "$product" ] && size=$(stat -c %s "$product")
  rm -f "$product"
  echo "$secs $rss $size" >>"$out"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
maxrss() { awk '$2 > m { m = $2 } END { print m }' "$1"; }
secs_of() { awk '{ print $1 }' "$1" | median; }

run_ours() {  # TIMES-FILE IMAGE PORT PACK OUTPUT
  measure "$1" "$5" "$build/bin/vantorprint" print "$2" -m "Vantor Delma" -c "PostScript File" -p "$3" \
    -o "Compress Image Data=$4" --yes --output "$5"
}
pnmtops_job=(sh -c 'tifftopnm "$1" 2>/dev/null | pnmtops -level=2 -psfilter -rle -ascii85 2>/dev/null >"$2"' sh)

printf '%-20s %-32s %9s %12s %10s\n' image command seconds "output B" "peak kB"
row() {  # IMAGE-LABEL COMMAND-LABEL TIMES-FILE
  local size; size=$(awk 'END { print $3 }' "$3")
  printf '%-20s %-32s %9s %12s %10s\n' "$1" "$2" "$(secs_of "$3")" "$size" "$(maxrss "$3")"
}
ratio() {  # TEXT NUMERATOR DENOMINATOR
  printf '%-20s %-32s %9s\n' "" "  $1" "$(awk -v a="$2" -v b="$3" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }')"
}

# TIFF images: our two jobs, the peers and the tiffcp floor. Ratio = peer or floor seconds
# over ours (above 1: we are faster), on the line of the peer or floor.
tiff_case() {  # LABEL WIDTH HEIGHT SAMPLES [lzw]
  local label=$1 img=$work/$1.tif; : >"$work/t.a85"; : >"$work/t.bin"; : >"$work/t.pnm"; : >"$work/t.im"; : >"$work/t.cp"
  "$work/make_tiff" "$img" "$2" "$3" "$4" 300 "${5:-none}"
  for _ in $(seq "$rounds"); do
    run_ours "$work/t.a85" "$img" "ASCII base-85" on "$work/a85.ps"
    measure "$work/t.pnm" "$work/pnm.ps" "${pnmtops_job[@]}" "$img" "$work/pnm.ps"
    measure "$work/t.im" "$work/im.ps" "${convert[@]}" "$img" "ps2:$work/im.ps"
    run_ours "$work/t.bin" "$img" Binary off "$work/bin.ps"
    measure "$work/t.cp" "$work/copy.tif" tiffcp -c none "$img" "$work/copy.tif"
  done
  local a85 bin; a85=$(secs_of "$work/t.a85"); bin=$(secs_of "$work/t.bin")
  row "$label" "ours a85+packed" "$work/t.a85"
  row "$label" "pnmtops -rle -ascii85" "$work/t.pnm"
  row "$label" "convert ps2:" "$work/t.im"
  ratio "pnmtops / ours a85" "$(secs_of "$work/t.pnm")" "$a85"
  ratio "convert / ours a85" "$(secs_of "$work/t.im")" "$a85"
  row "$label" "ours binary plain" "$work/t.bin"
  row "$label" "tiffcp -c none (floor)" "$work/t.cp"
  ratio "ours bin / tiffcp" "$bin" "$(secs_of "$work/t.cp")"
  [ "$label" = rgb-"${mid[0]}x${mid[1]}" ] && cp "$img" "$work/mid.tif"
  [ "$label" = rgb-"${mid[0]}x${mid[1]}" ] || rm -f "$img"
}

# JPEG and PNG: our job against the decoder plus our job on the same pixels as TIFF.
coded_case() {  # LABEL FILE DECODER...
  local label=$1 img=$2; shift 2
  : >"$work/c.ours"; : >"$work/c.dec"; : >"$work/c.tif"
  for _ in $(seq "$rounds"); do
    run_ours "$work/c.ours" "$img" "ASCII base-85" on "$work/a85.ps"
    measure "$work/c.dec" /dev/null/none "$@" "$img"
    run_ours "$work/c.tif" "$work/mid.tif" "ASCII base-85" on "$work/tif.ps"
  done
  local o d t; o=$(secs_of "$work/c.ours"); d=$(secs_of "$work/c.dec"); t=$(secs_of "$work/c.tif")
  row "$label" "ours a85+packed" "$work/c.ours"
  row "$label" "$1 to /dev/null (floor)" "$work/c.dec"
  row "$label" "ours on the same TIFF" "$work/c.tif"
  ratio "ours / ($1 + TIFF job)" "$o" "$(awk -v d="$d" -v t="$t" 'BEGIN { print d + t }')"
}

tiff_case "rgb-${small[0]}x${small[1]}" "${small[0]}" "${small[1]}" 3
tiff_case "rgb-${large[0]}x${large[1]}" "${large[0]}" "${large[1]}" 3
tiff_case "cmyk-${large[0]}x${large[1]}" "${large[0]}" "${large[1]}" 4
tiff_case "gray-${large[0]}x${large[1]}" "${large[0]}" "${large[1]}" 1
tiff_case "lzw-rgb-${large[0]}x${large[1]}" "${large[0]}" "${large[1]}" 3 lzw
tiff_case "rgb-${mid[0]}x${mid[1]}" "${mid[0]}" "${mid[1]}" 3

tifftopnm "$work/mid.tif" 2>/dev/null >"$work/mid.ppm"
cjpeg -quality 90 "$work/mid.ppm" >"$work/mid.jpg"
pnmtopng "$work/mid.ppm" 2>/dev/null >"$work/mid.png"
rm -f "$work/mid.ppm"
coded_case "jpeg-${mid[0]}x${mid[1]}" "$work/mid.jpg" djpeg
coded_case "png-${mid[0]}x${mid[1]}" "$work/mid.png" pngtopnm
