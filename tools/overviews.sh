#!/usr/bin/env bash
# Overviews of the levels: each level's committed solution is replayed headless with a trace,
# and levelc draws the whole level with the hero's path, the start, the exit, the save points
# and the secrets marked.
#
#   tools/overviews.sh [--build DIR] [--scale N] OUTDIR [LEVEL...]   (default: all fifteen levels)
#
# Writes OUTDIR/levelN.png.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
scale=4
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --scale) scale=$2; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -lt 1 ]; then
  echo "usage: $0 [--build DIR] [--scale N] OUTDIR [LEVEL...]" >&2
  exit 2
fi
mkdir -p "$1"
out=$(cd "$1" && pwd)
shift
levels=("$@")
if [ ${#levels[@]} -eq 0 ]; then levels=($(seq 1 15)); fi

game="$build/game/saltmariner"
levelc="$build/tools/levelc/levelc"
[ -x "$game" ] && [ -x "$levelc" ] || { echo "no game or levelc in $build: build first" >&2; exit 1; }

# The game writes its profiles and save points beside itself: play in a scratch copy.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$build/game/data" "$scratch/"
cp "$game" "$scratch/"

for level in "${levels[@]}"; do
  solution="$root/levels/level$level.solution"
  last=$(awk '$1 ~ /^[0-9]+$/ && $1 > m { m = $1 } END { print m + 0 }' "$solution")
  rm -f "$scratch/trace.jsonl"
  (cd "$scratch" && ./saltmariner --headless --start-level "$level" --input "$solution" --seed 1 \
     --frames $((last + 300)) --trace "$scratch/trace.jsonl" > /dev/null 2>&1) || true
  "$levelc" --overview "$root/levels/level$level.lvl" "$out/level$level.png" --scale "$scale" \
    --game-dir "$build/game" --trace "$scratch/trace.jsonl" | tail -1
done
