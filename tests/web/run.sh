#!/usr/bin/env bash
# The page's tests: its .wasm under node, then the page in headless Chromium,
# all through node's test runner (tests/web/*.test.js, one file at a time).
#
#   tests/web/run.sh [TEST FILE...]
#
# Needs the page (cmake --preset wasm && cmake --build --preset wasm), the
# native tools it is compared with (the release build: fdpreserve,
# fdpreserve-explain, fdpreserve-exercise, bench/fdpreserve_gen),
# /usr/bin/chromium, and the npm packages of package-lock.json, installed with
# npm ci when missing. The variables in harness.js point elsewhere
# (FDPRESERVE_WEB_DIR, FDPRESERVE_EXE, FDPRESERVE_EXPLAIN_EXE,
# FDPRESERVE_EXERCISE_EXE, FDPRESERVE_GEN, CHROMIUM). Screenshots go to
# build/wasm/screenshots.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
if [[ ! -d node_modules/puppeteer-core ]]; then
  npm ci --no-audit --no-fund
fi
if (($# == 0)); then
  set -- ./*.test.js
fi
# No test may hang the run: each gets ten minutes at most.
exec node --test --test-concurrency=1 --test-timeout=600000 --test-reporter=tap "$@"
