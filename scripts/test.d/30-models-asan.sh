#!/usr/bin/env bash
# AddressSanitizer + UndefinedBehaviorSanitizer over the model tests: the loader's
# damaged-file cases and the texture loader's bad and oversized BMPs must never
# touch memory outside their buffers.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset asan >/dev/null
cmake --build build-asan -j4 --target models_tests models_texture_tests models_gl_tests
# SDL's GL window trips the leak check inside D-Bus and Mesa.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan -R '^(Ms3d|Matrix|Animation|Skinning|Assets|TextureFile|models_gl_tests)' \
  --output-on-failure --timeout 600
