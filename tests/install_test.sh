#!/usr/bin/env bash
# Installs a build into a staging prefix and checks what landed there: fdpreserve gives both
# verdicts in code page 1250 bytes, fdpreserve-explain explains a lost dependency,
# fdpreserve-exercise writes its files, the manual pages render without groff warnings, and a
# small program built against the installed library (tests/install_consumer, through
# find_package(fdpreserve)) answers as the tools do.
#
#   tests/install_test.sh [BUILD_DIR]     (default: build/release)
#
# Needs man-db (with groff-base) for the manual page check.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/release}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }
# check WHAT COMMAND...: counts COMMAND's success as a pass, its failure as a failure of WHAT.
check() {
  local what=$1
  shift
  if "$@"; then pass; else fail "$what"; fi
}

if ! cmake --install "$build" --prefix "$stage/usr" >"$stage/install.log" 2>&1; then
  cat "$stage/install.log"
  echo "0 passed, 1 failed"
  exit 1
fi

exe=$stage/usr/bin/fdpreserve
explain=$stage/usr/bin/fdpreserve-explain
exercise=$stage/usr/bin/fdpreserve-exercise
pages=("$stage/usr/share/man/man1/fdpreserve.1" "$stage/usr/share/man/man1/fdpreserve-explain.1"
  "$stage/usr/share/man/man1/fdpreserve-exercise.1")
check "no executable at ${exe#"$stage"/}" test -x "$exe"
check "no executable at ${explain#"$stage"/}" test -x "$explain"
check "no executable at ${exercise#"$stage"/}" test -x "$exercise"
for page in "${pages[@]}"; do
  check "no manual page at ${page#"$stage"/}" test -f "$page"
done

verdict=$'\x66\xFC\x67\x67\xF5\x73\xE9\x67\xF5\x72\x7A\xF5'
work=$stage/work
mkdir "$work"

# run_case NAME INPUT EXPECTED_RESULT
run_case() {
  local name=$1 input=$2 expected=$3
  printf '%s' "$input" >"$work/$name.in"
  printf '%s' "$expected" >"$work/$name.expected"
  local out rc
  out=$("$exe" "$work/$name.in" "$work/$name.out")
  rc=$?
  if [[ $rc -ne 0 ]]; then
    fail "$name: exit code $rc, expected 0"
  elif [[ -n $out ]]; then
    fail "$name: unexpected output: $out"
  elif ! cmp -s "$work/$name.out" "$work/$name.expected"; then
    fail "$name: result differs from the expected bytes"
    od -An -c "$work/$name.out"
  else
    pass
  fi
}

if [[ -x $exe ]]; then
  run_case preserving $'A,B,E\nE,G\n\nA->B,E\nE->G\n' \
    $'A,B,E\nE,G\n\nA->B,E\nE->G\n\n'"$verdict"$'\n'
  run_case not_preserving $'A,B\nA,C\n\nB->C\n' \
    $'A,B\nA,C\n\nB->C\n\nnem '"$verdict"$'\n'
fi

if [[ -x $explain ]]; then
  printf 'A,B\nA,C\n\nB->C\n' >"$work/explain.in"
  report=$(LANG=C "$explain" "$work/explain.in")
  rc=$?
  check "fdpreserve-explain: exit code $rc, expected 1" test "$rc" -eq 1
  check "fdpreserve-explain: no lost dependency in: $report" \
    grep -qx 'Lost: B -> C (line 4)' <<<"$report"
fi

if [[ -x $exercise ]]; then
  "$exercise" --count 2 --lossless no "$work/sheets"
  rc=$?
  check "fdpreserve-exercise: exit code $rc, expected 0" test "$rc" -eq 0
  for file in exercise-01.txt exercise-02.json exercises.tex solutions.tex quiz.xml; do
    check "fdpreserve-exercise wrote no $file" test -s "$work/sheets/$file"
  done
fi

for page in "${pages[@]}"; do
  [[ -f $page ]] || continue
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  check "man warns on ${page##*/}: $warnings" test -z "$warnings"
  rendered=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
  check "${page##*/} rendered without EXIT STATUS" grep -q "EXIT STATUS" <<<"$rendered"
done

# The library: the consumer is configured against the staging prefix alone.
consumer_expected='not preserving
lost: Varos, Utca -> Iranyitoszam (line 4)
lost: Iranyitoszam -> Varos (line 5)
key: Iranyitoszam, Utca
key: Utca, Varos
form: BCNF
form: BCNF
Iranyitoszam,Utca,Varos

Varos,Utca->Iranyitoszam
Iranyitoszam->Varos'
if cmake -S "$root/tests/install_consumer" -B "$stage/consumer" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$stage/usr" >"$stage/consumer.log" 2>&1 &&
  cmake --build "$stage/consumer" >>"$stage/consumer.log" 2>&1; then
  consumer_out=$("$stage/consumer/consumer" "$root/examples/not-preserving.txt")
  check "consumer: exit code $?, output: $consumer_out" test "$consumer_out" = "$consumer_expected"
else
  cat "$stage/consumer.log"
  fail "consumer: cannot build against the installed library"
fi

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
