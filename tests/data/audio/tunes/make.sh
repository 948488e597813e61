#!/usr/bin/env bash
# Makes the small tunes of this folder from FFmpeg's own sine source: half a second of
# 440 Hz. Run from this folder; bit-exact flags keep the output the same from run to run
# with the same FFmpeg (these came from Debian 12's 5.1).
set -euo pipefail
common=(-hide_banner -loglevel error -y)
out=(-fflags +bitexact -flags:a +bitexact -map_metadata -1)
tone() { echo "sine=frequency=440:sample_rate=$1:duration=0.5"; }
ffmpeg "${common[@]}" -f lavfi -i "$(tone 22050)" "${out[@]}" -ac 1 -c:a libvorbis -q:a 0 tone.ogg
ffmpeg "${common[@]}" -f lavfi -i "$(tone 48000)" "${out[@]}" -ac 1 -c:a libopus -b:a 16k tone.opus
ffmpeg "${common[@]}" -f lavfi -i "$(tone 22050)" "${out[@]}" -ac 1 -c:a flac tone.flac
ffmpeg "${common[@]}" -f lavfi -i "$(tone 22050)" "${out[@]}" -ac 2 -c:a libopus -b:a 16k opus-in.ogg
# Two that are refused: FLAC inside Ogg, and AAC (in its usual MP4 box).
ffmpeg "${common[@]}" -f lavfi -i "$(tone 22050)" "${out[@]}" -ac 1 -c:a flac flac-in.ogg
ffmpeg "${common[@]}" -f lavfi -i "$(tone 22050)" "${out[@]}" -ac 1 -c:a aac -b:a 32k aac.m4a
