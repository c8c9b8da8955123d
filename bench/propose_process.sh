#!/usr/bin/env bash
# Times fdpreserve-explain --propose against fdpreserve's whole process on
# generated inputs: the 3NF synthesis of synth3nf and lossy at 10^4 to 10^6
# dependencies and the BCNF decomposition at 10^4 and 10^5, each with its
# checks (preservation, the chase, every sub-schema's normal form), with the
# size of the minimal cover and of the proposal, what the checks said and
# the peak memory. A 3NF proposal must come out lossless, preserving and in
# 3NF or BCNF; a BCNF one lossless and in BCNF.
#
#   bench/propose_process.sh [--quick] [--dir DIR] [--runs N] [BUILD_DIR]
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

die() {
  echo "propose_process.sh: $*" >&2
  exit 2
}

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
quick=0
dir=${TMPDIR:-/tmp}/fdpreserve-explain-bench
runs=1
while (($#)); do
  case $1 in
    --quick) quick=1 ;;
    --dir) dir=${2:?--dir needs a folder}; shift ;;
    --runs) runs=${2:?--runs needs a number}; shift ;;
    -h | --help) sed -n '2,/^$/s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"; exit 0 ;;
    -*) die "unknown option $1" ;;
    *) break ;;
  esac
  shift
done
build=${1:-$root/build/release}
fdp=$build/fdpreserve
explain=$build/fdpreserve-explain
gen=$build/bench/fdpreserve_gen
for program in "$fdp" "$explain" "$gen"; do
  [[ -x $program ]] || die "no program at $program"
done
[[ -x /usr/bin/time ]] || { echo "propose_process.sh: needs /usr/bin/time" >&2; exit 77; }
mkdir -p "$dir"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# input FAMILY DEPS ATTRS: the path of the generated file.
input() {
  local path=$dir/$1-$2-$3.txt
  [[ -s $path ]] || "$gen" "$1" "$2" "$3" 1 "$path" 2>/dev/null || die "generator failed"
  echo "$path"
}

# best COMMAND...: sets $seconds (best wall time), $kib (highest peak RSS) and
# $status (exit status of the last run).
best() {
  seconds=""
  kib=0
  local run
  for ((run = 0; run < runs; run++)); do
    set +e
    /usr/bin/time -f '%e %M' -o "$scratch/time" "$@" >"$scratch/out" 2>"$scratch/err"
    status=$?
    set -e
    read -r wall rss < <(tail -n 1 "$scratch/time")
    if [[ -z $seconds ]] || awk -v a="$wall" -v b="$seconds" 'BEGIN { exit !(a < b) }'; then
      seconds=$wall
    fi
    if ((rss > kib)); then kib=$rss; fi
  done
}

mib() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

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
  summary=$(sed -n 's/^[^:]*: \([0-9]*\) sub-schemas from a minimal cover of \([0-9]*\) .*/\1 \2/p' "$scratch/err")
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
