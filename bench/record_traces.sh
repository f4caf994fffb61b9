#!/usr/bin/env bash
# Records what the game does frame by frame: the trace of every level's solution (and a picture
# of every 400th frame) and of the short soak. For a change that must not change behaviour, record before and after and compare:
#
#   bench/record_traces.sh /tmp/before      (on the old commit, built in build/)
#   bench/record_traces.sh /tmp/after       (on the new one)
#   diff -r /tmp/before /tmp/after && echo identical
#
# BUILD names the build directory (build by default).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: bench/record_traces.sh OUTDIR}
build=${BUILD:-build}
game="$PWD/$build/game"
mkdir -p "$out"
out=$(realpath "$out")

for n in $(seq 1 15); do
  solution="$PWD/levels/level$n.solution"
  [ -f "$solution" ] || continue
  dir=$(mktemp -d)
  mkdir -p "$dir/data/Levels" "$dir/data/textures"
  for shared in data/stockdata data/music data/sounds; do ln -s "$game/$shared" "$dir/$shared"; done
  cp "$game"/data/Levels/level*.dat "$dir/data/Levels/"
  cp "$game/data/hiscores.dat" "$dir/data/"
  last=$(awk '$1 ~ /^[0-9]+$/ && $1 > m { m = $1 } END { print m + 0 }' "$solution")
  shots=()
  for ((f = 400; f <= last + 300; f += 400)); do shots+=(--screenshot "$f:$out/level$n-$f.png"); done
  (cd "$dir" && "$game/saltmariner" --headless --start-level "$n" --input "$solution" --seed 1 \
     --frames $((last + 300)) --trace "$out/level$n.jsonl" "${shots[@]}" >/dev/null 2>&1)
  rm -rf "$dir"
done

SM_SOAK_KEEP_TRACES="$out" "$build/tests/unit_tests" --gtest_filter='Soak.*' >/dev/null
ls "$out" | wc -l | xargs echo "traces in $out:"
