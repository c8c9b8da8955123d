#!/usr/bin/env bash
# bench/odd_inputs.sh FDPRESERVE [RUNS]
#
# Runs a built fdpreserve on large and odd inputs and prints, for each one,
# its size, the exit code, the time, the peak resident memory and that memory
# per input byte. Each input is also made at half its size, and the last
# column is time(full) / time(half): about 2 where the cost grows linearly
# with the input, about 4 where it grows quadratically. Builds nothing; the
# inputs and results go to a temporary directory that is removed at the end.
#
# Seconds: the shortest wall-clock time of RUNS runs (default 3), so that
# other load on the machine shows up less; CPU s: the shortest user plus
# system time that /usr/bin/time -v reports (10 ms steps), which other load
# disturbs less still. Peak RSS: the largest "Maximum resident set size" over
# those runs. MB are 10^6 bytes.
# No pipefail: the generators cut endless 'yes' streams with head, which ends
# the writers with SIGPIPE on purpose.
set -eu

if [[ $# -lt 1 || ! -x $1 ]]; then
  echo "usage: bench/odd_inputs.sh PATH-TO-BUILT-FDPRESERVE [RUNS]" >&2
  exit 2
fi
tool=$(realpath "$1")
runs=${2:-3}
if [[ ! -x /usr/bin/time ]]; then
  echo "bench/odd_inputs.sh: needs GNU time at /usr/bin/time (Debian package 'time')" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/fdpreserve-odd-XXXXXX")
trap 'rm -rf "$work"' EXIT

# COUNT copies of the byte given as an octal escape (\000, \015, \012, ...).
repeat_byte() {
  head -c "$2" /dev/zero | tr '\000' "$1"
}

# The generators write an input of scale N (the full size; half size is N/2).
# A single 50 MB line "ab,ab,...,ab," ending in a line feed: one schema of
# millions of two-byte names, no dependencies.
gen_long_line() {
  yes 'ab,' | tr -d '\n' | head -c "$1"
  printf '\n'
}
# "A", then N lines of one space (empty schemas), then the dependency A->A,
# which the verdict tests against every schema.
gen_blank_schemas() {
  printf 'A\n'
  yes ' ' | head -n "$1"
  printf '\nA->A\n'
}
# N schema lines "a", then the dependency a->a.
gen_a_schemas() {
  yes 'a' | head -n "$1"
  printf '\na->a\n'
}
# One name of N bytes as the schema, the left and the right side.
gen_long_name() {
  local name="$work/name"
  repeat_byte 'x' "$1" >"$name"
  { cat "$name"; printf '\n\n'; cat "$name"; printf -- '->'; cat "$name"; printf '\n'; }
  rm -f "$name"
}
# N NUL bytes: one line without a line feed, read as a dependency.
gen_nul() { repeat_byte '\000' "$1"; }
# N line feeds: blanks only.
gen_line_feeds() { repeat_byte '\012' "$1"; }
# N carriage returns and no line feed: one line, read as a dependency.
gen_cr() { repeat_byte '\015' "$1"; }

now_ns() { date +%s%N; }

# Runs the tool on $1 RUNS times; sets exit_code, seconds, cpu_seconds and
# rss_kb.
measure() {
  local input=$1 best_ns=0 i start end code rss cpu
  rss_kb=0
  cpu_seconds=
  for ((i = 0; i < runs; i++)); do
    start=$(now_ns)
    set +e
    /usr/bin/time -v -o "$work/time.txt" "$tool" "$input" "$work/result.txt" >"$work/stdout.txt" 2>&1
    code=$?
    set -e
    end=$(now_ns)
    if ((best_ns == 0 || end - start < best_ns)); then best_ns=$((end - start)); fi
    rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
    if ((rss > rss_kb)); then rss_kb=$rss; fi
    cpu=$(awk -F': ' '/User time|System time/ { total += $2 } END { printf "%.2f", total }' \
      "$work/time.txt")
    if [[ -z $cpu_seconds ]] || awk -v a="$cpu" -v b="$cpu_seconds" 'BEGIN { exit !(a < b) }'; then
      cpu_seconds=$cpu
    fi
    exit_code=$(awk -F': ' '/Exit status/ { print $2 }' "$work/time.txt")
    [[ -n $exit_code ]] || exit_code=$code
  done
  seconds=$(awk -v ns="$best_ns" 'BEGIN { printf "%.3f", ns / 1e9 }')
}

cases=(
  "long_line|single line of 50 MB (ab,ab,...)|50000000"
  "blank_schemas|10^6 lines of one space (empty schemas)|1000000"
  "a_schemas|10^6 lines \"a\"|1000000"
  "long_name|one name of 10^6 bytes|1000000"
  "nul|10 MB of NUL bytes|10000000"
  "line_feeds|10^6 line feeds|1000000"
  "cr|10 MB of CR, no LF|10000000"
)

printf '%-42s %11s %5s %8s %7s %8s %9s %9s\n' input "input bytes" exit seconds "CPU s" "RSS MB" \
  RSS/input time/half
for entry in "${cases[@]}"; do
  IFS='|' read -r generator label scale <<<"$entry"
  "gen_$generator" $((scale / 2)) >"$work/half.txt"
  measure "$work/half.txt"
  half_seconds=$seconds
  "gen_$generator" "$scale" >"$work/full.txt"
  bytes=$(stat -c %s "$work/full.txt")
  measure "$work/full.txt"
  awk -v label="$label" -v bytes="$bytes" -v code="$exit_code" -v s="$seconds" \
    -v cpu="$cpu_seconds" -v half="$half_seconds" -v rss="$rss_kb" 'BEGIN {
      ratio = half > 0 ? sprintf("%.2f", s / half) : "-"
      printf "%-42s %11d %5s %8.3f %7.2f %8.1f %9.2f %9s\n", label, bytes, code, s, cpu,
        rss * 1024 / 1e6, rss * 1024 / bytes, ratio
    }'
  rm -f "$work/half.txt" "$work/full.txt" "$work/result.txt"
done
