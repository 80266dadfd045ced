#!/usr/bin/env bash
# Throughput of a 200 MB print job over the TCP/IP channel to the printer simulator on loopback,
# against the raw TCP throughput to the same simulator in the same run (the same bytes sent by a
# plain sender). Uses the programs in $BUILD_DIR (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
bin=$build/bin
address=127.0.0.51
work=$(mktemp -d /tmp/vantor-bench-net-XXXXXX)
sim_pid=
cleanup() {
  if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME=$work/config

g++ -O2 -std=c++20 bench/tools/make_tiff.cpp -ltiff -o "$work/make_tiff"
g++ -O2 -std=c++20 bench/tools/raw_send.cpp -o "$work/raw_send"

# An uncompressed RGB image whose job is about 200 MB (8000 x 8334 x 3 bytes of image data).
"$work/make_tiff" "$work/big.tif" 8000 8334 3 300

# The printer: two jobs (the print, then the raw send), stopping by itself in any case.
"$bin/vantorprint-printer" --address $address --port 9100 --status-port 9101 --jobs "$work/jobs" \
  --max-jobs 2 --max-seconds 600 --quiet &
sim_pid=$!
"$bin/vantorprint" printers add Bench $address >/dev/null

now() { date +%s.%N; }
start=$(now)
"$bin/vantorprint" print "$work/big.tif" -m "Vantor Delma" -c TCP/IP -p Bench \
  -o "Compress Image Data=off" --yes
end=$(now)
# The simulator saves the job once the connection has closed.
for _ in $(seq 100); do [ -s "$work/jobs/job-0001.prn" ] && break; sleep 0.1; done
job=$work/jobs/job-0001.prn
bytes=$(stat -c %s "$job")
channel=$(echo "$end - $start" | bc -l)

cp "$job" "$work/raw.prn"
read -r raw_bytes raw_seconds < <("$work/raw_send" $address 9100 "$work/raw.prn")

mb() { echo "scale=1; $1 / 1000000" | bc -l; }
rate() { echo "scale=1; $1 / 1000000 / $2" | bc -l; }
printf 'TCP/IP channel: %s MB in %.2f s = %s MB/s (image read, converted and sent)\n' \
  "$(mb "$bytes")" "$channel" "$(rate "$bytes" "$channel")"
printf 'raw TCP send:   %s MB in %.2f s = %s MB/s\n' "$(mb "$raw_bytes")" "$raw_seconds" \
  "$(rate "$raw_bytes" "$raw_seconds")"
printf 'ratio channel / raw: %s\n' "$(echo "scale=3; ($bytes / $channel) / ($raw_bytes / $raw_seconds)" | bc -l)"
