#!/usr/bin/env bash
# Times fdpreserve-explain against fdpreserve on generated inputs and prints
# two tables: the default report, with its lossless-join test and key, the
# keys and normal forms (the lowest form and how many stayed undecided), next
# to fdpreserve's whole process (best of N runs each, with peak memory, at
# 10^4 to 10^6 dependencies), and `--all --json` at growing sizes with
# its output size, to show how it grows with input plus output.
#
#   bench/explain_process.sh [--quick] [--shapes] [--dir DIR] [--runs N] [BUILD_DIR]
#
# --shapes times the shapes of real decompositions instead (star, pathchain,
# revchain, tree, vpartition, lossychain, widerel at 10^4 and 10^5
# sub-schemas), the default report only.
#
# BUILD_DIR (default: build/release) holds fdpreserve, fdpreserve-explain and
# bench/fdpreserve_gen. Inputs are generated into DIR (default:
# $TMPDIR/fdpreserve-explain-bench, or /tmp/...) and reused when present.
# --quick uses tiny inputs and one run each, so a test can keep the script
# working.
#
# Exit status: 0 all ran, 1 a run failed or the two programs disagreed,
# 2 bad arguments, 77 /usr/bin/time missing.
set -euo pipefail
export LC_ALL=C

runs=3
source "$(dirname "${BASH_SOURCE[0]}")/explain_common.sh"

failed=0
if ((quick)); then
  runs=1
  report_cases=("synth3nf 300 60" "lossy 300 60" "lossyjoin 300 60")
  json_cases=("synth3nf 100 40" "synth3nf 300 60")
else
  report_cases=()
  for family in synth3nf lossy lossyjoin; do
    report_cases+=("$family 10000 1000" "$family 100000 3000" "$family 1000000 10000")
  done
  json_cases=("synth3nf 10000 1000" "synth3nf 100000 3000" "synth3nf 1000000 10000")
fi
if ((shapes)); then
  report_cases=()
  for size in $( ((quick)) && echo 300 || echo 10000 100000); do
    for family in star pathchain revchain tree vpartition lossychain widerel; do
      report_cases+=("$family $size 1")
    done
  done
  json_cases=()
fi
footprint

echo "Default report against fdpreserve's whole process (best of $runs; memory in MiB):"
echo
echo "The process's own footprint (one-line input): $(mib $((footprint_kib * 1024))) MiB."
echo
echo "| family | deps | input MiB | join | lowest form | undecided forms | fdpreserve s | explain s | ratio | explain peak RSS | RSS/input | above footprint/input |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
for c in "${report_cases[@]}"; do
  read -r family deps attrs <<<"$c"
  path=$(input "$family" "$deps" "$attrs")
  bytes=$(stat -L -c %s "$path")
  best "$fdp" "$path" "$scratch/result.txt"
  fdp_seconds=$seconds
  verdict=$(tail -n 1 "$scratch/result.txt" | iconv -f CP1250 -t UTF-8)
  best "$explain" "$path"
  # Exit status 0 is preserving, 1 is not; it must match fdpreserve's verdict.
  expected=1
  [[ $verdict == "függőségőrző" ]] && expected=0
  if [[ $status -ne $expected ]]; then
    echo "explain_process.sh: $family $deps: exit status $status, fdpreserve says $verdict" >&2
    failed=1
  fi
  join=$(sed -n 's/^Lossless join: [^(]*(\(.*\))$/\1/p' "$scratch/out")
  if grep -q '^Lossless join: not decided within the work budget' "$scratch/out"; then
    join=undecided
  fi
  lowest=$(sed -n 's/^Design: .*lowest normal form //p' "$scratch/out")
  undecided=$(grep -c 'the next form not decided' "$scratch/out" || true)
  echo "| $family | $deps | $(mib "$bytes") | ${join:-?} | ${lowest:-?} | $undecided | $fdp_seconds | $seconds | $(ratio "$seconds" "$fdp_seconds") | $(mib $((kib * 1024))) | $(ratio $((kib * 1024)) "$bytes") | $(ratio $(((kib - footprint_kib) * 1024)) "$bytes") |"
done

((${#json_cases[@]})) || exit $failed
echo
echo "--all --json (best of $runs):"
echo
echo "| family | deps | input MiB | output MiB | s | s per MiB of input + output | peak RSS MiB |"
echo "|---|---|---|---|---|---|---|"
for c in "${json_cases[@]}"; do
  read -r family deps attrs <<<"$c"
  path=$(input "$family" "$deps" "$attrs")
  bytes=$(stat -L -c %s "$path")
  best "$explain" --all --json "$path"
  out_bytes=$(stat -L -c %s "$scratch/out")
  per=$(awk -v s="$seconds" -v b=$((bytes + out_bytes)) 'BEGIN { printf "%.4f", s / (b / 1048576) }')
  echo "| $family | $deps | $(mib "$bytes") | $(mib "$out_bytes") | $seconds | $per | $(mib $((kib * 1024))) |"
done
exit $failed
