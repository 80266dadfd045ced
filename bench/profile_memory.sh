#!/usr/bin/env bash
# Start-up cost of a large profile folder: one family file naming 64 products with 50,000
# profile lines (about 2 MB). Every command builds the profile database, so `vantorprint about`
# shows what each costs: peak memory and time, next to the same with an empty profile folder.
# Uses the programs in $BUILD_DIR (default build); needs /usr/bin/time.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
bin=$build/bin
work=$(mktemp -d /tmp/vantor-bench-profiles-XXXXXX)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config

mkdir -p "$work/empty/VNTRMTCH" "$work/large/VNTRMTCH"
{
  printf 'ProductNames: 64\r\n'
  for i in $(seq 1 64); do printf '"Bench Product %02d"\r\n' "$i"; done
  printf 'Profiles: 50000\r\n'
  awk 'BEGIN { for (i = 0; i < 50000; i++)
    printf "%d \"Profile %05d\" Glossy 600 K%05d \"BENCH\"\r\n", (i % 10 == 9) ? 3 : 1, i, i }'
} > "$work/large/VNTRMTCH/BENCH.PCF"

printf '%-22s %12s %14s %10s\n' "profile folder" "file bytes" "peak RSS (kB)" seconds
for folder in empty large; do
  VANTORPRINT_SYSTEM_DIR=$work/$folder /usr/bin/time -v -o "$work/time.txt" "$bin/vantorprint" about \
    >/dev/null 2>"$work/err.txt" || { cat "$work/err.txt"; exit 1; }
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
  secs=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
  bytes=$(find "$work/$folder/VNTRMTCH" -type f -exec cat {} + | wc -c)
  printf '%-22s %12s %14s %10s\n' "$folder" "$bytes" "$rss" "$secs"
done
