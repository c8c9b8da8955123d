#!/usr/bin/env bash
# Times the whole fdpreserve process on generated inputs, next to an I/O floor.
#
#   bench/run_process.sh [--quick] [--dir DIR] [--runs N] [--seed S] [--timeout SECS]
#                        [FDPRESERVE [FDPRESERVE_GEN]]
#
# FDPRESERVE and FDPRESERVE_GEN default to build/release/fdpreserve and
# build/release/bench/fdpreserve_gen. Inputs are made by fdpreserve_gen into
# DIR (default: $TMPDIR/fdpreserve-bench-inputs, or /tmp/...) under a
# sub-folder named after the generator's checksum, and reused while the
# generator stays the same.
#
# For every input, `fdpreserve INPUT OUTPUT` and the floor
# `grep --line-buffered '' INPUT > OUTPUT2` (reading and writing the same
# lines, nothing else) run alternately, N times each (default 3); the table
# shows the best wall time of each, their ratio, the highest peak resident set
# size of fdpreserve (from /usr/bin/time -v), its ratio to the input size, and
# the verdict line of the result (code page 1250, shown as UTF-8). A verdict
# that differs from the one the generator found is flagged, and the script
# then exits with status 1.
#
# --timeout stops an fdpreserve run after SECS seconds (the row then says so).
# --quick uses tiny inputs and one run each, so CI can keep the script working.
#
# Exit status: 0 all ran and agreed, 1 a run failed or a verdict differed,
# 2 bad arguments or a failed generator, 77 /usr/bin/time or iconv missing.

set -euo pipefail
export LC_ALL=C

usage() { sed -n '2,/^$/s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"; }
die() {
  echo "run_process.sh: $*" >&2
  exit 2
}

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
quick=0
dir=""
runs=""
seed=1
limit=""
while (($#)); do
  case $1 in
    --quick) quick=1 ;;
    --dir) dir=${2:?--dir needs a folder}; shift ;;
    --runs) runs=${2:?--runs needs a number}; shift ;;
    --seed) seed=${2:?--seed needs a number}; shift ;;
    --timeout) limit=${2:?--timeout needs seconds}; shift ;;
    -h | --help) usage; exit 0 ;;
    --) shift; break ;;
    -*) die "unknown option $1 (see --help)" ;;
    *) break ;;
  esac
  shift
done
(($# <= 2)) || die "too many arguments (see --help)"
fdp=${1:-$root/build/release/fdpreserve}
gen=${2:-$root/build/release/bench/fdpreserve_gen}
[[ -x $fdp && ! -d $fdp ]] || die "no fdpreserve executable at $fdp"
[[ -x $gen && ! -d $gen ]] || die "no fdpreserve_gen executable at $gen"
missing() {
  echo "run_process.sh: $* is missing" >&2
  exit 77
}
[[ -x /usr/bin/time ]] || missing "/usr/bin/time (Debian package 'time')"
command -v iconv > /dev/null || missing "iconv (Debian package 'libc-bin')"
[[ -n ${EPOCHREALTIME:-} ]] || die "needs bash 5 or later (EPOCHREALTIME)"

if ((quick)); then
  runs=${runs:-1}
  cases=("synth3nf 1000 200" "lossy 1000 200" "chain 100 40" "wide 1000 200" "lossyjoin 1000 200")
else
  runs=${runs:-3}
  cases=(
    "synth3nf 1000 300" "synth3nf 10000 1000" "synth3nf 100000 3000" "synth3nf 1000000 10000"
    "lossy 1000 300" "lossy 10000 1000" "lossy 100000 3000" "lossy 1000000 10000"
    "chain 5000 200" "chain 5000 5000"
    "wide 20000 2000"
    "lossyjoin 10000 1000" "lossyjoin 100000 3000" "lossyjoin 1000000 10000"
  )
fi
[[ $runs =~ ^[1-9][0-9]*$ ]] || die "--runs must be a positive number"
[[ -z $limit || $limit =~ ^[1-9][0-9]*$ ]] || die "--timeout must be a positive number of seconds"
run_fdp=("$fdp")
if [[ -n $limit ]]; then run_fdp=(timeout "$limit" "$fdp"); fi

gen_sum=$(cksum < "$gen")
cache=${dir:-${TMPDIR:-/tmp}/fdpreserve-bench-inputs}/gen-${gen_sum%% *}
mkdir -p "$cache"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The two verdicts as the result file has them (code page 1250).
preserving=$(printf '\x66\xfc\x67\x67\xf5\x73\xe9\x67\xf5\x72\x7a\xf5')
not_preserving="nem $preserving"

# measure STDOUT_FILE COMMAND...: runs the command under /usr/bin/time -v and
# sets `secs` (wall time around it) and `rss_kb`; returns the command's status.
measure() {
  local out=$1 start end rc=0
  shift
  start=$EPOCHREALTIME
  /usr/bin/time -v -o "$work/time" "$@" > "$out" 2> "$work/stderr" || rc=$?
  end=$EPOCHREALTIME
  secs=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
  rss_kb=$(sed -n 's/.*Maximum resident set size (kbytes): *//p' "$work/time")
  return $rc
}

min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b + 0 < a + 0) ? b : a }'; }

echo "fdpreserve: $fdp"
echo "inputs:     $cache (seed $seed, best of $runs runs)"
printf '%-9s %8s %6s %8s %9s %9s %7s %8s %7s  %s\n' \
  family deps attrs in_MiB fdp_s floor_s ratio rss_MiB rss/in verdict
status=0
for c in "${cases[@]}"; do
  read -r family deps attrs <<< "$c"
  input="$cache/${family}_${deps}_${attrs}_s${seed}.txt"
  if [[ ! -s $input || ! -s $input.summary ]]; then
    if ! "$gen" "$family" "$deps" "$attrs" "$seed" "$input.tmp" 2> "$input.summary.tmp"; then
      cat "$input.summary.tmp" >&2
      die "generating $family $deps $attrs failed"
    fi
    mv "$input.summary.tmp" "$input.summary"
    mv "$input.tmp" "$input"
  fi
  summary=$(< "$input.summary")
  listed=$(sed -n 's/.* deps=\([0-9]*\).*/\1/p' <<< "$summary")
  used_attrs=$(sed -n 's/.* attrs=\([0-9]*\).*/\1/p' <<< "$summary")
  expected=$(sed -n 's/.* verdict=\([a-z-]*\).*/\1/p' <<< "$summary")
  bytes=$(stat -c %s "$input")

  best=""
  best_floor=""
  peak=0
  failed=""
  for ((r = 0; r < runs; r++)); do
    rc=0
    measure "$work/messages" "${run_fdp[@]}" "$input" "$work/out.txt" || rc=$?
    if ((rc == 124)) && [[ -n $limit ]]; then
      failed="timed out after $limit s"
      break
    elif ((rc != 0)); then
      failed="fdpreserve failed (exit $rc): $(cat "$work/messages" "$work/stderr" | head -c 200 | tr '\n' ' ')"
      break
    fi
    best=$(min "$best" "$secs")
    if ((rss_kb > peak)); then peak=$rss_kb; fi
    measure "$work/floor.txt" grep --line-buffered '' "$input" || die "the floor command failed"
    best_floor=$(min "$best_floor" "$secs")
  done

  if [[ -n $failed ]]; then
    verdict=$failed
    status=1
  else
    last=$(tail -n 1 "$work/out.txt")
    verdict=$(iconv -f CP1250 -t UTF-8 <<< "$last" 2> /dev/null || echo "(not code page 1250)")
    want=$preserving
    [[ $expected == not-preserving ]] && want=$not_preserving
    if [[ $last != "$want" ]]; then
      verdict="$verdict  <- MISMATCH: the generator found $expected"
      status=1
    fi
  fi
  awk -v f="$family" -v d="$listed" -v a="$used_attrs" -v b="$bytes" -v t="$best" \
    -v g="$best_floor" -v k="$peak" -v v="$verdict" 'BEGIN {
      mib = b / 1048576; rss = k / 1024
      if (t == "") { printf "%-9s %8d %6d %8.2f %9s %9s %7s %8s %7s  %s\n", f, d, a, mib, "-", "-", "-", "-", "-", v; exit }
      printf "%-9s %8d %6d %8.2f %9.3f %9.3f %7.1f %8.1f %7.2f  %s\n",
        f, d, a, mib, t, g, (g > 0 ? t / g : 0), rss, (b > 0 ? k * 1024 / b : 0), v
    }'
done
exit $status
