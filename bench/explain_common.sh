# The part that bench/explain_process.sh and bench/propose_process.sh share:
# their options, their programs, the generated inputs and the timing. Sourced
# after the script sets $runs to its default number of runs.
#
# Sets $root, $quick, $shapes, $dir, $runs, $fdp, $explain, $gen and $scratch
# (removed on exit), and defines die, input, best, footprint, mib and ratio.

script=$(basename "$0")

die() {
  echo "$script: $*" >&2
  exit 2
}

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
quick=0
shapes=0
dir=${TMPDIR:-/tmp}/fdpreserve-explain-bench
while (($#)); do
  case $1 in
    --quick) quick=1 ;;
    --shapes) shapes=1 ;;
    --dir) dir=${2:?--dir needs a folder}; shift ;;
    --runs) runs=${2:?--runs needs a number}; shift ;;
    -h | --help) sed -n '2,/^$/s/^# \{0,1\}//p' "$0"; exit 0 ;;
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
[[ -x /usr/bin/time ]] || { echo "$script: needs /usr/bin/time" >&2; exit 77; }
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
# $status (exit status of the last run); the last run's output stays in
# $scratch/out and $scratch/err.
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

# footprint: sets $footprint_kib, the peak RSS of fdpreserve-explain's
# default report on a one-line input: the process's own footprint.
footprint() {
  printf 'A\n' >"$scratch/one.txt"
  best "$explain" "$scratch/one.txt"
  footprint_kib=$kib
}

mib() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
