#!/usr/bin/env bash
# The long soak: random play of the headless game on a sanitizer build, in chunks, each chunk
# the suite's soak test with its own fixed seed. A line a chunk goes to the log, so a run that is
# stopped early still says how far it came.
#
#   bench/soak.sh [TOTAL_FRAMES] [CHUNK_FRAMES]     (1,000,000 and 50,000 by default)
#
# SOAK_TESTS names the test binary (build/tests/unit_tests: its build holds the content) and
# SOAK_GAME the game binary to play, a sanitizer build of it:
#   build-asan/game/saltmariner (cmake -DSM_SANITIZE=ON) when there is one, otherwise the fuzz
#   build's (AddressSanitizer and UBSan as well). SOAK_LOG names the log (soak.log).
set -euo pipefail
cd "$(dirname "$0")/.."

total=${1:-1000000}
chunk=${2:-50000}
tests=${SOAK_TESTS:-build/tests/unit_tests}
game=${SOAK_GAME:-}
if [ -z "$game" ]; then
  for candidate in build-asan/game/saltmariner build-fuzz/game/saltmariner; do
    if [ -x "$candidate" ]; then game=$candidate; break; fi
  done
fi
log=${SOAK_LOG:-soak.log}
if [ ! -x "$tests" ] || [ -z "$game" ] || [ ! -x "$game" ]; then
  echo "soak.sh: need $tests and a sanitizer build of the game (build-asan or build-fuzz)" >&2
  exit 2
fi
game=$(realpath "$game")

echo "soak: $total frames in chunks of $chunk, game $game, started $(date -u '+%F %T') UTC" | tee -a "$log"
# Leaks are checked at every exit of the game; the sanitizers stop it at the first report.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
done_frames=0
seed=1
start=$(date +%s)
while [ "$done_frames" -lt "$total" ]; do
  frames=$(( total - done_frames < chunk ? total - done_frames : chunk ))
  t0=$(date +%s)
  if ! out=$(SM_SOAK_FRAMES=$frames SM_SOAK_SEED=$seed SM_SOAK_BINARY=$game \
             "$tests" --gtest_filter='Soak.*' 2>&1); then
    echo "$out" >> "$log"
    echo "soak: FAILED in the chunk of seed $seed after $done_frames frames" | tee -a "$log"
    exit 1
  fi
  done_frames=$(( done_frames + frames ))
  echo "$out" | grep '^soak:' | sed "s/^/  /" >> "$log"
  echo "soak: seed $seed done in $(( $(date +%s) - t0 )) s; $done_frames of $total frames," \
       "$(( $(date +%s) - start )) s so far" | tee -a "$log"
  seed=$(( seed + 1 ))
done
echo "soak: $done_frames frames without a crash, a leak or a sanitizer report in" \
     "$(( $(date +%s) - start )) s" | tee -a "$log"
