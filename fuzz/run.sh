#!/usr/bin/env bash
# fuzz/run.sh TARGET SECONDS [LIBFUZZER_FLAG...]
#
# Builds the fuzz preset, fuzzes TARGET (fuzz_whole_run, say) for SECONDS on a
# scratch copy of its seed corpus fuzz/corpus/NAME/ (NAME is TARGET without the
# "fuzz_" prefix), so the inputs it finds do not land in the repository, and
# then replays the repository corpus once. Extra flags go to the fuzzing run.
# A crash, timeout or leak ends the script non-zero; the input is kept under
# build/fuzz/artifacts/TARGET/ and printed as hex.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -lt 2 ]]; then
  echo "usage: fuzz/run.sh TARGET SECONDS [LIBFUZZER_FLAG...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
corpus=fuzz/corpus/${target#fuzz_}
if [[ ! -d $corpus ]]; then
  echo "fuzz/run.sh: no seed corpus $corpus" >&2
  exit 2
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "$target"
binary=build/fuzz/fuzz/$target
artifacts=build/fuzz/artifacts/$target
mkdir -p "$artifacts"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/fdpreserve-$target-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp -R "$corpus/." "$scratch/"

show_artifacts() {
  local found
  for found in "$artifacts"/*; do
    [[ -f $found ]] || continue
    echo "== kept input $found:"
    od -A d -t x1z "$found" | head -40
  done
}

# -max_len: the verdict's cost grows steeply with the input size, and longer
# inputs reach no new reader paths. -timeout: a run that slow is a finding.
echo "== fuzzing $target for $seconds s"
if ! "$binary" -max_len=4096 -timeout=25 -rss_limit_mb=2048 -max_total_time="$seconds" \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$@" "$scratch"; then
  show_artifacts
  exit 1
fi

echo "== replaying $corpus"
"$binary" -timeout=25 "$corpus"/*
