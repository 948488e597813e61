#!/bin/sh
# Writes docs/sound.md's table and docs/sound/*.png from a built game folder:
# every sound decoded through sound_dump into a WAV, measured with sox.
#   tools/assetgen/sound/report.sh [BUILD_DIR]   (default: build)
set -eu
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$root/build}
game=$build/game
dump=$build/tools/assetgen/sound/sound_dump
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$root/docs/sound"

echo "| File | Channels | Length (s) | Peak (dBFS) | RMS (dBFS) |"
echo "|---|---|---|---|---|"
find "$game/data/sound" "$game/Tunes" -type f \( -name '*.mp3' -o -name '*.wav' -o -name '*.wma' \) | sort |
while IFS= read -r file; do
    rel=${file#"$game"/}
    wav=$work/$(echo "$rel" | tr '/ ' '__').wav
    "$dump" "$file" "$wav"
    stats=$(sox "$wav" -n stats 2>&1)
    # sox gives one column per channel and an overall one; the overall is last.
    peak=$(echo "$stats" | awk '/^Pk lev dB/ {print $NF}')
    rms=$(echo "$stats" | awk '/^RMS lev dB/ {print $NF}')
    len=$(echo "$stats" | awk '/^Length s/ {print $NF}')
    channels=$(soxi -c "$wav")
    echo "| $rel | $channels | $len | $peak | $rms |"
done

picture() {
    file=$game/$1
    wav=$work/picture.wav
    "$dump" "$file" "$wav"
    shift
    sox "$wav" -n remix - ${2:+trim $2} spectrogram -x 640 -y 257 -z 90 -t "$1" -o "$root/docs/sound/$1.png"
}
picture data/sound/BallHitPin.mp3 BallHitPin
picture data/sound/PinHitPin.mp3 PinHitPin
picture data/sound/rolling.mp3 rolling
picture data/sound/PinSweeperBack.mp3 PinSweeperBack
picture data/sound/vocals/Excitement3.mp3 Excitement3
picture "data/sound/09 if you please.wma" title-music "0 8"
