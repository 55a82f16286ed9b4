#!/usr/bin/env bash
# Folder import's wall time: 20 three-minute songs made by the project's song synthesizer
# (songgen, the shipped songs' styles at tempi of their own), imported as one folder into a fresh
# data folder, beside the same 20 imported one by one (`pulserun import FILE` per song, each into
# the same fresh folder). Prints the figures; it checks nothing.
#   bench/folder_import.sh [BUILD_DIR] [--jobs N]
# BUILD_DIR defaults to build/release (build it first: cmake --preset release &&
# cmake --build --preset release). The songs are rendered once into BUILD_DIR/bench-songs and
# kept for the next run.
set -euo pipefail

build=build/release
jobs=()
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) jobs=(--jobs "$2"); shift 2 ;;
    *) build=$1; shift ;;
  esac
done
pulserun=$build/pulserun
songgen=$build/songgen
for program in "$pulserun" "$songgen"; do
  if [ ! -x "$program" ]; then
    echo "folder_import: $program is missing; build $build first" >&2
    exit 1
  fi
done

songs=$build/bench-songs
if [ "$(ls "$songs"/audio/*.ogg 2>/dev/null | wc -l)" -ne 20 ]; then
  rm -rf "$songs"
  mkdir -p "$songs"
  styles=(gentle house lofi dub synthwave disco trance breakbeat chiptune dnb)
  tempi=(96 124 88 80 100 116 138 150 164 176)
  keys=(C A D G E F B E G D)
  {
    echo '{"songs": ['
    for i in $(seq 0 19); do
      style=${styles[$((i % 10))]}
      tempo=$((${tempi[$((i % 10))]} + (i / 10) * 6))
      # Three minutes of 4/4 bars (tempo * 3 / 4 of them) in sections of 16, 8 or 4 bars.
      left=$((tempo * 3 / 4 - 16))
      structure="intro:8"
      parts=(verse chorus verse breakdown chorus drop)
      for ((n = 0; left >= 16; n++)); do
        structure+=" ${parts[$((n % 6))]}:16"
        left=$((left - 16))
      done
      [ "$left" -ge 8 ] && structure+=" chorus:8" && left=$((left - 8))
      [ "$left" -ge 4 ] && structure+=" verse:4"
      structure+=" outro:8"
      [ "$i" -gt 0 ] && echo ','
      printf '{"name": "Bench %02d", "file": "bench_%02d", "typeSong": "Default",' "$i" "$i"
      printf ' "distanceBeat": 0.3, "seed": %d, "style": "%s", "tempo": %d, "key": "%s",' \
        $((5000 + i)) "$style" "$tempo" "${keys[$((i % 10))]}"
      printf ' "scale": "minor", "structure": "%s"}' "$structure"
    done
    echo ']}'
  } >"$songs/songs.json"
  echo "folder_import: rendering 20 songs into $songs (once)"
  "$songgen" catalogue "$songs/songs.json" "$songs" "${jobs[@]}" >/dev/null
fi

seconds_of_audio=$("$pulserun" songs list --catalogue "$songs/catalogue.json" --json |
  grep -o '"seconds":[0-9.]*' | awk -F: '{ total += $2 } END { print total }')
now() { date +%s.%N; }
minus() { awk -v a="$1" -v b="$2" 'BEGIN { print a - b }'; }

load_before=$(cut -d' ' -f1 /proc/loadavg)  # other work on the machine, before this run's
folder_data=$(mktemp -d)
one_data=$(mktemp -d)
trap 'rm -rf "$folder_data" "$one_data"' EXIT

start=$(now)
"$pulserun" import "$songs/audio" --data-dir "$folder_data" "${jobs[@]}" >"$folder_data/out.txt"
folder_wall=$(minus "$(now)" "$start")
added=$(grep -c ' no$\| yes$' "$folder_data/out.txt" || true)

start=$(now)
for file in "$songs"/audio/*.ogg; do
  "$pulserun" import "$file" --data-dir "$one_data" >/dev/null
done
one_wall=$(minus "$(now)" "$start")

workers=${jobs[1]:-$(nproc)}
awk -v audio="$seconds_of_audio" -v cores="$(nproc)" -v workers="$workers" -v folder="$folder_wall" \
  -v added="$added" -v one="$one_wall" -v load="$load_before" 'BEGIN {
    printf "folder import: 20 songs, %.0f s of audio, %d at once on %d cores (load before: %s)\n",
      audio, workers, cores, load
    printf "  one folder:  %6.1f s wall (%d added), %.2f s per song\n", folder, added, folder / 20
    printf "  one by one:  %6.1f s wall, %.2f s per song\n", one, one / 20
    printf "  the folder is %.1f times as fast\n", one / folder
  }'
