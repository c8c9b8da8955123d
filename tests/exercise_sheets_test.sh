#!/usr/bin/env bash
# Compiles the sheets of fdpreserve-exercise with pdflatex, in English with
# letters and in Hungarian with words, and checks that the Hungarian words
# come out of the PDF as they went in (with pdftotext, where installed).
# Skips (exit 77) where pdflatex is not installed.
#
#   tests/exercise_sheets_test.sh FDPRESERVE_EXERCISE
set -euo pipefail
program=$1
if ! command -v pdflatex >/dev/null; then
  echo "exercise_sheets_test: pdflatex is not installed; skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

compile() {  # DIR FILE
  if ! (cd "$1" && pdflatex -interaction=nonstopmode -halt-on-error "$2.tex" >"$2.out" 2>&1); then
    echo "exercise_sheets_test: $1/$2.tex does not compile:" >&2
    grep -A5 '^!' "$1/$2.log" >&2 || tail -20 "$1/$2.out" >&2
    exit 1
  fi
  if grep -q 'Missing character' "$1/$2.log"; then
    echo "exercise_sheets_test: $1/$2.tex has characters its fonts lack" >&2
    exit 1
  fi
}

"$program" --count 3 --seed 11 --preserving no --lossless no "$work/en"
"$program" --count 3 --seed 12 --names words --lang hu --derived --lowest-form 2NF "$work/hu"
for dir in "$work/en" "$work/hu"; do
  compile "$dir" exercises
  compile "$dir" solutions
done

if command -v pdftotext >/dev/null; then
  pdftotext -enc UTF-8 "$work/hu/solutions.pdf" "$work/hu/solutions.txt"
  pdftotext -enc UTF-8 "$work/hu/exercises.pdf" "$work/hu/exercises.txt"
  for word in 'Megoldások' 'függőségőrző' 'veszteségmentes' 'kulcsa' 'normálformája'; do
    if ! grep -q "$word" "$work/hu/solutions.txt"; then
      echo "exercise_sheets_test: '$word' is not in the Hungarian solutions as printed" >&2
      exit 1
    fi
  done
  # Every attribute name of the first exercise prints as it is written.
  while IFS= read -r name; do
    if ! grep -qF -- "$name" "$work/hu/exercises.txt"; then
      echo "exercise_sheets_test: the name '$name' does not print as written" >&2
      exit 1
    fi
  done < <(head -1 "$work/hu/exercise-01.txt" | tr ',' '\n' | sed 's/^ *//')
fi
echo "exercise_sheets_test: both sheets compile in English and in Hungarian"
