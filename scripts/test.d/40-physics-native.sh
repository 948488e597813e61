#!/usr/bin/env bash
# The physics built for this very CPU (-O3 -march=native) must play every stored
# golden throw, game and sound call bit for bit as the ordinary build does: fused
# multiply-adds or reordered sums would change the state hashes. Only the game's libraries and
# the table generator are built, in a build folder of their own. Skipped where the
# CPU has no FMA, since such a build cannot fuse anything.
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! grep -qw fma /proc/cpuinfo; then
  echo "no FMA on this CPU: nothing to check"
  exit 0
fi
cmake -S . -B build-native -G Ninja -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CXX_FLAGS_RELEASE=-O3 -march=native -DNDEBUG" \
  -DKEGRUSH_BUILD_BENCH=OFF -DKEGRUSH_BUILD_CONFIG=OFF -DKEGRUSH_BUILD_ASSETS=OFF >/dev/null
cmake --build build-native -j"$(scripts/cpus)" --target golden_tables
ctest --test-dir build-native -L golden --output-on-failure --timeout 600
