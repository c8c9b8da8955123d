#!/usr/bin/env bash
# tools/run-clang-tidy.sh: runs clang-tidy with the repository's .clang-tidy
# over src/ and tests/, using the release build's compile_commands.json
# (configured here when missing), one job per core. Exits non-zero on any
# finding.
#
# Test files (*_test.cc and tests/) run without performance-*: their helpers
# copy small fixtures by value, and some copies are the point of the test
# (keeping a value to compare with after a call).
set -euo pipefail
cd "$(dirname "$0")/.."

tidy_runner=${RUN_CLANG_TIDY:-run-clang-tidy-14}
build=build/release
if [[ ! -f $build/compile_commands.json ]]; then
  cmake --preset release >/dev/null
fi
jobs=$(nproc)

echo "== clang-tidy: src/ without the unit tests"
"$tidy_runner" -quiet -j "$jobs" -p "$build" '/src/(?!.*_test\.cc$).*\.cc$'

echo "== clang-tidy: unit and end-to-end tests"
"$tidy_runner" -quiet -j "$jobs" -p "$build" -checks='-performance-*' \
  '/src/.*_test\.cc$' '/tests/.*\.cc$'
