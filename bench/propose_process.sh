#!/usr/bin/env bash
# Times fdpreserve-explain --propose against fdpreserve's whole process on
# generated inputs: the 3NF synthesis of synth3nf and lossy at 10^4 to 10^6
# dependencies and the BCNF decomposition at 10^4 and 10^5, each with its
# checks (preservation, the chase, every sub-schema's normal form), with the
# size of the minimal cover and of the proposal, what the checks said and
# the peak memory. A 3NF proposal must come out lossless, preserving and in
# 3NF or BCNF; a BCNF one lossless and in BCNF.
#
#   bench/propose_process.sh [--quick] [--shapes] [--dir DIR] [--runs N] [BUILD_DIR]
#
# --shapes times the BCNF decomposition of the star and of one wide relation
# (star, widerel at 10^4 and 10^5) instead: both are in BCNF already, so the
# proposal is one sub-schema.
#
# BUILD_DIR (default: build/release) holds fdpreserve, fdpreserve-explain and
# bench/fdpreserve_gen. Inputs are generated into DIR (default:
# $TMPDIR/fdpreserve-explain-bench, or /tmp/...) and reused when present.
# --quick uses tiny inputs and one run each, so a test can keep the script
# working.
#
# Exit status: 0 all ran and every proposal kept its promises, 1 otherwise,
# 2 bad arguments, 77 /usr/bin/time missing.
set -euo pipefail
export LC_ALL=C

runs=1
source "$(dirname "${BASH_SOURCE[0]}")/explain_common.sh"

failed=0
if ((quick)); then
  runs=1
  cases=("synth3nf 300 60 3nf" "lossy 300 60 3nf" "synth3nf 300 60 bcnf")
else
  cases=()
  for family in synth3nf lossy; do
    cases+=("$family 10000 1000 3nf" "$family 100000 3000 3nf" "$family 1000000 10000 3nf")
  done
  for family in synth3nf lossy; do
    cases+=("$family 10000 1000 bcnf" "$family 100000 3000 bcnf")
  done
fi
if ((shapes)); then
  cases=()
  for size in $( ((quick)) && echo 300 || echo 10000 100000); do
    cases+=("star $size 1 bcnf" "widerel $size 1 bcnf")
  done
fi

echo "fdpreserve-explain --propose, checks included, against fdpreserve's whole process"
echo "(best of $runs; memory in MiB):"
echo
echo "| family | deps | proposal | cover | sub-schemas | lost | checks | fdpreserve s | propose s | ratio | peak RSS |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for c in "${cases[@]}"; do
  read -r family deps attrs goal <<<"$c"
  path=$(input "$family" "$deps" "$attrs")
  best "$fdp" "$path" "$scratch/result.txt"
  fdp_seconds=$seconds
  best "$explain" --propose "$goal" "$path"
  summary=$(sed -n 's/^[^:]*: \([0-9]*\) sub-schemas\{0,1\} from a minimal cover of \([0-9]*\) .*/\1 \2/p' "$scratch/err")
  read -r schemas cover <<<"${summary:-? ?}"
  lost=$(sed -n 's/^Lost dependencies: \([0-9]*\) .*/\1/p' "$scratch/err")
  design=$(sed -n 's/^Design: //p' "$scratch/err")
  case $goal in
    3nf) promised='^lossless, dependency-preserving, lowest normal form (3NF|BCNF)$' ;;
    bcnf) promised='^lossless, (not )?dependency-preserving, lowest normal form BCNF$' ;;
  esac
  if ! [[ $design =~ $promised ]] || ((status > 1)); then
    echo "propose_process.sh: $family $deps $goal: exit status $status, checks: ${design:-none}" >&2
    failed=1
  fi
  echo "| $family | $deps | $goal | $cover | $schemas | ${lost:-?} | ${design:-?} | $fdp_seconds | $seconds | $(ratio "$seconds" "$fdp_seconds") | $(mib $((kib * 1024))) |"
done
exit $failed
