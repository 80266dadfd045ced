#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz-clang/ and runs each for the given
# number of seconds (default 30), at most FUZZ_JOBS (default 6) at a time, starting from the
# seed corpus in fuzz/corpus/<target>/. Crash, hang, leak and out-of-memory files are copied to
# fuzz/findings/<target>/; the script exits non-zero when any target found something.
#   fuzz/run.sh [SECONDS] [TARGET...]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
jobs=${FUZZ_JOBS:-6}
build_dir=${FUZZ_BUILD_DIR:-build-fuzz-clang}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined"
flags+=" -fno-omit-frame-pointer -Wno-unused-command-line-argument"

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DVANTOR_FUZZ=ON -DVANTOR_BUILD_TESTS=OFF -DVANTOR_BUILD_BENCH=OFF >/dev/null || exit 2
cmake --build "$build_dir" --target fuzz_all --parallel "${FUZZ_BUILD_JOBS:-$(nproc)}" || exit 2

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$build_dir"/fuzz/fuzz_*; do
    case $(basename "$f") in fuzz_make_corpus) ;; *) targets+=("$(basename "$f")") ;; esac
  done
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LD_LIBRARY_PATH="$PWD/$build_dir/bin${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
logs="$build_dir/fuzz-logs"
mkdir -p "$logs"

run_one() {
  local t=$1
  local work="$build_dir/fuzz-work/$t"
  rm -rf "$work" && mkdir -p "$work/corpus" "$work/artifacts"
  [ -d "fuzz/corpus/$t" ] && cp -r "fuzz/corpus/$t/." "$work/corpus/"
  "$build_dir/fuzz/$t" "$work/corpus" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" >"$logs/$t.log" 2>&1
  local rc=$?
  local found=0
  for a in "$work"/artifacts/*; do
    [ -e "$a" ] || continue
    mkdir -p "fuzz/findings/$t"
    cp "$a" "fuzz/findings/$t/"
    found=1
  done
  local line
  line=$(grep -E '^#[0-9]+.*(DONE|cov:)' "$logs/$t.log" | tail -1)
  echo "$t: exit $rc; ${line}"
  if [ $rc -ne 0 ] || [ $found -ne 0 ]; then
    echo "$t: FINDING - see $logs/$t.log and fuzz/findings/$t/"
    return 1
  fi
}

failed=0
pids=()
names=()
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  run_one "$t" &
  pids+=($!)
  names+=("$t")
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed=1
done
exit $failed
