#!/usr/bin/env bash
# libFuzzer over the parsers of the game's own files: "VXL.cfg", "user.cfg",
# "highscor.dat", "highscor.nam", "saveshot.000" and "stats.dat" (clang, ASan + UBSan), built from tests/fuzz in a
# build folder of its own with only the sources each parser needs. Replays every
# corpus, then fuzzes each target for a bounded time, two at a time.
# The corpora start from tests/fuzz/make_seeds and keep what the fuzzers find in
# build-fuzz-parsers/corpus/<target>. A crash fails the stage and leaves
# build-fuzz-parsers/<target>-crash-*: turn it into a case of the parser's unit test.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${KEGRUSH_FUZZ_SECONDS:-20}
out=build-fuzz-parsers
CXX=clang++ cmake -S tests/fuzz -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$out" -j"$(scripts/cpus)" >"$out/build.log" 2>&1 || { tail -n 60 "$out/build.log"; exit 1; }
"$out/make_seeds" "$out/corpus"

targets=(display_settings user_options high_scores high_score_names shot_record statistics)
export ASAN_OPTIONS=detect_leaks=1
for t in "${targets[@]}"; do
  "$out/${t}_fuzz" -runs=0 "$out/corpus/$t" 2>&1 | tail -n 1
done

fuzz() {
  local t=$1
  "$out/${t}_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$out/$t-" -print_final_stats=1 "$out/corpus/$t" >"$out/$t.log" 2>&1
}
status=0
for ((i = 0; i < ${#targets[@]}; i += 2)); do
  pids=()
  for t in "${targets[@]:i:2}"; do
    fuzz "$t" &
    pids+=("$!")
  done
  for k in "${!pids[@]}"; do
    t=${targets[i + k]}
    if wait "${pids[k]}"; then
      echo "$t: $(grep -m1 '^Done' "$out/$t.log")"
    else
      echo "$t: FAILED"; tail -n 40 "$out/$t.log"; status=1
    fi
  done
done
exit "$status"
