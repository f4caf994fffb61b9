#!/usr/bin/env bash
# Contact sheets of the levels: each level's committed solution is replayed headless and twelve
# moments of play are put on one picture, four by three, each labelled with its frame and camera
# position. The twelve are spread evenly over the play, and always include the frames where the
# view is lowest and highest, since that is where layers and ground are most likely to run out.
#
#   tools/contactsheet.sh [--build DIR] OUTDIR [LEVEL...]      (default: all fifteen levels)
#
# Writes OUTDIR/levelN.png (1600 x 900) and keeps the single pictures in OUTDIR/levelN/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
if [ "${1:-}" = "--build" ]; then
  build=$(cd "$2" && pwd)
  shift 2
fi
if [ $# -lt 1 ]; then
  echo "usage: $0 [--build DIR] OUTDIR [LEVEL...]" >&2
  exit 2
fi
mkdir -p "$1"
out=$(cd "$1" && pwd)
shift
levels=("$@")
if [ ${#levels[@]} -eq 0 ]; then levels=($(seq 1 15)); fi

game="$build/game/saltmariner"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
[ -x "$game" ] || { echo "no game at $game: build first" >&2; exit 1; }

# The game writes its profiles and save points beside itself: play in a scratch copy.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$build/game/data" "$scratch/"
cp "$game" "$scratch/"

for level in "${levels[@]}"; do
  solution="$root/levels/level$level.solution"
  last=$(awk '$1 ~ /^[0-9]+$/ && $1 > m { m = $1 } END { print m + 0 }' "$solution")
  frames=$((last + 300))
  (cd "$scratch" && rm -f data/profiles.dat &&
    ./saltmariner --headless --start-level "$level" --input "$solution" --seed 1 \
      --frames "$frames" --trace trace.jsonl >/dev/null 2>&1)

  # Frames of play with the hero alive: frame, CameraX, CameraY.
  awk '{
      f = $0; sub(/.*"frame": /, "", f); sub(/,.*/, "", f)
      s = $0; sub(/.*"GameState": /, "", s); sub(/,.*/, "", s)
      a = $0; sub(/.*"HeroAlive": /, "", a); sub(/,.*/, "", a)
      x = $0; sub(/.*"CameraX": /, "", x); sub(/,.*/, "", x)
      y = $0; sub(/.*"CameraY": /, "", y); sub(/,.*/, "", y)
      if (s == 1 && a == 1) print f, int(x), int(y)
    }' "$scratch/trace.jsonl" >"$scratch/play.txt"
  rm -f "$scratch/trace.jsonl"
  count=$(wc -l <"$scratch/play.txt")
  [ "$count" -gt 0 ] || { echo "level $level: no frames of play" >&2; exit 1; }

  # Ten evenly spaced frames, the lowest and the highest view; then in order of play.
  picks=$( {
    awk -v n="$count" 'NR == 1 || NR % int((n + 9) / 10) == 0 { print $1 }' "$scratch/play.txt" | head -n 10
    sort -k3,3n "$scratch/play.txt" | head -n 1 | cut -d' ' -f1
    sort -k3,3n "$scratch/play.txt" | tail -n 1 | cut -d' ' -f1
  } | sort -n -u)

  dir="$out/level$level"
  rm -rf "$dir"
  mkdir -p "$dir"
  args=()
  for f in $picks; do args+=(--screenshot "$f:$dir/frame$(printf %05d "$f").png"); done
  (cd "$scratch" && rm -f data/profiles.dat &&
    ./saltmariner --headless --start-level "$level" --input "$solution" --seed 1 \
      --frames "$frames" "${args[@]}" >/dev/null 2>&1)

  # Label each picture, then lay them out four by three (empty places stay black).
  i=0
  for f in $picks; do
    read -r _ cx cy < <(awk -v f="$f" '$1 == f' "$scratch/play.txt")
    ffmpeg -loglevel error -y -i "$dir/frame$(printf %05d "$f").png" -vf \
      "scale=400:300:flags=area,drawtext=fontfile=$font:fontsize=13:fontcolor=white:box=1:boxcolor=black@0.6:boxborderw=3:x=4:y=4:text='level $level  frame $f  camera $cx\\,$cy'" \
      "$scratch/tile$(printf %02d $i).png"
    i=$((i + 1))
  done
  while [ $i -lt 12 ]; do
    ffmpeg -loglevel error -y -f lavfi -i color=black:s=400x300 -frames:v 1 \
      "$scratch/tile$(printf %02d $i).png"
    i=$((i + 1))
  done
  ffmpeg -loglevel error -y -i "$scratch/tile%02d.png" -vf tile=4x3 -frames:v 1 \
    "$out/level$level.png"
  rm -f "$scratch"/tile*.png
  echo "level $level: $out/level$level.png ($(echo $picks | wc -w) frames)"
done
