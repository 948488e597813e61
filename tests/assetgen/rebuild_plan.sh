#!/usr/bin/env bash
# The art is made again exactly when it can change. Asks the build tool what it would
# do (dry runs only, nothing is rebuilt):
#   - after touching the game's own sources: no art run;
#   - after removing one generated file: an art run (every generated file is an output);
#   - after the recorded versions of the libraries the art is made with change: an art run;
#   - the fonts the art is painted with are inputs of the art run.
# Touched sources get their times back and removed files come back as they were, so the
# tree is left as it was found. Other tests read the game folder: run it alone.
#
# usage: rebuild_plan.sh BUILD_DIR SOURCE_DIR NINJA
set -euo pipefail

build=$1 source=$2 ninja=$3
game=$build/game
work=$(mktemp -d "${TMPDIR:-/tmp}/kegrush-rebuild-plan.XXXXXX")
failures=0

# Every touched source and every file moved aside, so both come back whatever happens.
touched=()
moved=()
restore() {
  local i
  for i in "${!touched[@]}"; do touch -r "$work/times/$i" "${touched[$i]}"; done
  for i in "${!moved[@]}"; do [[ -e $work/moved/$i ]] && mv "$work/moved/$i" "${moved[$i]}"; done
  rm -rf "$work"
}
trap restore EXIT
mkdir -p "$work/times" "$work/moved"

plans_art() { "$ninja" -C "$build" -n -v game_data | grep -q 'assetgen --out'; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if plans_art; then
  echo "the build tree is not up to date (game_data would run): build it first"
  exit 1
fi

# The layers above the models hold the game; none of it may be an input of the art.
mapfile -t sources < <(find "$source/physics" "$source/audio" "$source/game" "$source/render" \
  -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
(( ${#sources[@]} > 0 )) || { echo "no game sources found under $source"; exit 1; }
for i in "${!sources[@]}"; do
  touch -r "${sources[$i]}" "$work/times/$i"
  touched[$i]=${sources[$i]}
done
touch "${sources[@]}"
plans_art && fail "touching the game's sources (${#sources[@]} files under physics/ audio/ game/ render/) plans an art run"
for i in "${!touched[@]}"; do touch -r "$work/times/$i" "${touched[$i]}"; done
touched=()

# One generated file of each kind: a texture, a model, a sound, a tune.
for name in data/Pin.bmp data/Pin.ms3d data/sound/rolling.mp3 Tunes/Song04-1.wma; do
  [[ -f $game/$name ]] || { fail "$name was not generated"; continue; }
  index=${#moved[@]}
  mv "$game/$name" "$work/moved/$index"
  moved[$index]=$game/$name
  plans_art || fail "removing $name plans no art run"
  mv "$work/moved/$index" "$game/$name"
done
moved=()
plans_art && fail "the art is planned again after its files came back"

# The libraries' versions, recorded when the build is configured.
inputs=$build/tools/assetgen/art_inputs.txt
if [[ -f $inputs ]]; then
  for library in flite libavcodec libmp3lame freetype; do
    grep -q "$library" "$inputs" || fail "$inputs does not record $library"
  done
  touch -r "$inputs" "$work/times/inputs"
  touched[0]=$inputs
  touch "$inputs"
  plans_art || fail "a change of the recorded library versions plans no art run"
  touch -r "$work/times/inputs" "$inputs"
  touched=()
else
  fail "$inputs is missing"
fi

fonts=$("$ninja" -C "$build" -t query game/data/Pin.bmp | grep -c '/fonts/.*\.ttf' || true)
(( fonts > 0 )) || fail "no font file is an input of the art run"

(( failures == 0 )) && echo "the art is planned exactly when it can change"
exit $(( failures > 0 ))
