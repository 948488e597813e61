#!/usr/bin/env bash
# ThreadSanitizer: the tests labelled "race", built in a build folder of their own
# (only their targets, to keep the run short).
set -euo pipefail
cd "$(dirname "$0")/../.."
race_targets=(tick_race_test models_race_test audio_race_test render_race_test kegrush assetgen)
cmake --preset tsan >/dev/null
cmake --build build-tsan -j"$(scripts/cpus)" --target "${race_targets[@]}"
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan.supp" \
  ctest --test-dir build-tsan -L race --output-on-failure --timeout 600
