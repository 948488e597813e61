#!/usr/bin/env bash
# A newcomer's checkout: the committed HEAD cloned into an empty temporary folder with
# nothing beside it, built and unit-tested there. A test that reads a file outside the
# repository, or one that is only in the working tree and never committed, fails here.
# Lean for two cores: no benchmarks, no dialog and no generated art (none of the tests
# of the public files in tests/data needs them); only the targets of the quick unit
# tests are built. The tests of the generated art and sounds, the renderer's window
# tests, the end-to-end, race and soak tests run in the main build only.
# Bounded by KEGRUSH_CLONE_SECONDS (20 minutes by default).
set -euo pipefail
cd "$(dirname "$0")/../.."
started=$SECONDS
limit=${KEGRUSH_CLONE_SECONDS:-1200}
jobs=$(scripts/cpus)
head=$(git rev-parse HEAD)

root=$(mktemp -d "${TMPDIR:-/tmp}/kegrush-clone.XXXXXX")
trap 'rm -rf "$root"' EXIT
git clone --quiet --no-hardlinks "$PWD" "$root/kegrush"
cd "$root/kegrush"
[ "$(git rev-parse HEAD)" = "$head" ] || git checkout --quiet --detach "$head"

# The programs and test binaries of the unit tests below, and nothing else.
targets=(base_tests shell_tests physics_tests game_tests menus_tests flow_scoring_test flow_state_test flow_game_test
         flow_replay_test flow_players_test flow_statistics_test audio_decoder_tests audio_mixer_tests
         audio_playlist_tests models_tests models_texture_tests models_gl_tests golden_tables kegrush-sim
         kegrush-modelview)
# Test binaries not built register as <target>_NOT_BUILT; render_gl_tests and
# text_gl_tests are window tests of their own targets (the second draws the generated
# letters), not built here; pad_delivery_test drives the real window with a virtual pad
# and install_tree installs the whole build with its art: both run in the main build.
skipped='_NOT_BUILT$|^render_gl_tests$|^text_gl_tests$|^pad_delivery_test$|^install_tree$'

run() {
  local left=$((limit - (SECONDS - started)))
  if ((left <= 0)); then
    echo "fresh clone: out of time (${limit} s)" >&2
    return 124
  fi
  timeout "$left" "$@"
}

status=0
{
  run cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEGRUSH_WERROR=ON \
    -DKEGRUSH_BUILD_BENCH=OFF -DKEGRUSH_BUILD_CONFIG=OFF -DKEGRUSH_BUILD_ASSETS=OFF >build.log 2>&1 &&
    run cmake --build build -j"$jobs" --target "${targets[@]}" >>build.log 2>&1
} || { status=$?; tail -n 60 build.log; }
if ((status == 0)); then
  run ctest --test-dir build -j"$jobs" --output-on-failure --timeout 300 -LE 'e2e|race|soak' -E "$skipped" \
    >ctest.log 2>&1 || status=$?
  if ((status == 0)); then grep -E 'tests passed' ctest.log; else cat ctest.log; fi
fi
echo "fresh clone: $((SECONDS - started)) s on $jobs cores, exit $status"
exit "$status"
