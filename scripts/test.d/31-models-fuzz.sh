#!/usr/bin/env bash
# libFuzzer over the MS3D loader (clang, ASan + UBSan), in a build folder of its own
# with only the loader's sources: replays the corpus, then fuzzes for a bounded time.
# The corpus starts from the public MS3D files and keeps what the fuzzer finds in
# build-fuzz/corpus. A crash fails the stage and leaves build-fuzz/crash-*: turn it
# into a case of tests/models/loader_test.cpp (bytes built in the test, no data file).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${KEGRUSH_FUZZ_SECONDS:-60}
out=build-fuzz
mkdir -p "$out/corpus"
sources=(models/ms3d_format.cpp models/ms3d_loader.cpp models/model.cpp base/paths.cpp base/binary_io.cpp
         tests/models/fuzz/ms3d_fuzz.cpp)
binary="$out/ms3d_fuzz"
if [ ! -x "$binary" ] || [ -n "$(find "${sources[@]}" models/*.h base/paths.h base/binary_io.h -newer "$binary")" ]; then
  clang++ -std=c++20 -O1 -g -I. -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -fno-omit-frame-pointer -ffp-contract=off "${sources[@]}" -o "$binary"
fi
testdata=${KEGRUSH_TESTDATA:-tests/data}
cp -n "$testdata"/ms3d/*.ms3d "$out/corpus/" 2>/dev/null || true
export ASAN_OPTIONS=detect_leaks=1
# Replay everything the corpus holds, then fuzz.
"$binary" -runs=0 "$out/corpus"
"$binary" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$out/" -print_final_stats=1 "$out/corpus" 2>&1 | tail -n 25
exit "${PIPESTATUS[0]}"
