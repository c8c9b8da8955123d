#!/usr/bin/env bash
# Times fdpreserve-explain against fdpreserve on generated inputs and prints
# two tables: the default report, with its lossless-join test and key, the
# keys and normal forms (the lowest form and how many stayed undecided), next
# to fdpreserve's whole process (best of N runs each, with peak memory, at
# 10^4 to 10^6 dependencies), and `--all --json` at growing sizes with
# its output size, to show how it grows with input plus output.
#
#   bench/explain_process.sh [--quick] [--dir DIR] [--runs N] [BUILD_DIR]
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

die() {
  echo "explain_process.sh: $*" >&2
  exit 2
}

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
quick=0
dir=${TMPDIR:-/tmp}/fdpreserve-explain-bench
runs=3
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
[[ -x /usr/bin/time ]] || { echo "explain_process.sh: needs /usr/bin/time" >&2; exit 77; }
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
  report_cases=("synth3nf 300 60" "lossy 300 60" "lossyjoin 300 60")
  json_cases=("synth3nf 100 40" "synth3nf 300 60")
else
  report_cases=()
  for family in synth3nf lossy lossyjoin; do
    report_cases+=("$family 10000 1000" "$family 100000 3000" "$family 1000000 10000")
  done
  json_cases=("synth3nf 10000 1000" "synth3nf 100000 3000" "synth3nf 1000000 10000")
fi

echo "Default report against fdpreserve's whole process (best of $runs; memory in MiB):"
echo
echo "| family | deps | input MiB | join | lowest form | undecided forms | fdpreserve s | explain s | ratio | explain peak RSS | RSS/input |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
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
  lowest=$(sed -n 's/^Design: .*lowest normal form //p' "$scratch/out")
  undecided=$(grep -c 'the next form not decided' "$scratch/out" || true)
  echo "| $family | $deps | $(mib "$bytes") | ${join:-?} | ${lowest:-?} | $undecided | $fdp_seconds | $seconds | $(ratio "$seconds" "$fdp_seconds") | $(mib $((kib * 1024))) | $(ratio $((kib * 1024)) "$bytes") |"
done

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
