#!/usr/bin/env bash
# Writes what the README and the manual (README.md, doc/*.md) show of the
# programs' output and of the shipped examples, between marker lines:
#   <!-- report: ARGS -->            fdpreserve-explain's output for ARGS
#   <!-- report lines A-B: ARGS -->  lines A to B of that output only
#   <!-- end of report -->
#   <!-- file: PATH -->              the file PATH as it is
#   <!-- end of file -->
# ARGS and PATH are relative to the repository root; standard error follows
# standard output, as a terminal shows them.
# With --check, changes nothing and fails when a file differs from what the
# program writes now.
#
#   tools/readme_reports.sh [--check] [FDPRESERVE_EXPLAIN]
#     (default: build/release/fdpreserve-explain)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
check=0
if [[ ${1:-} == --check ]]; then
  check=1
  shift
fi
explain=${1:-$root/build/release/fdpreserve-explain}
[[ -x $explain ]] || { echo "readme_reports: no program at $explain" >&2; exit 2; }

updated=$(mktemp)
trap 'rm -f "$updated"' EXIT

# Writes `document` with every marked block made anew to standard output.
regenerate() {
  local document=$1 line end='' first last
  local -a args
  while IFS= read -r line || [[ -n $line ]]; do
    if [[ -n $end ]]; then
      [[ $line == "$end" ]] || continue
      end=''
    elif [[ $line =~ ^\<!--\ report(\ lines\ ([0-9]+)-([0-9]+))?:\ (.*)\ --\>$ ]]; then
      first=${BASH_REMATCH[2]:-1}
      last=${BASH_REMATCH[3]:-\$}
      read -r -a args <<<"${BASH_REMATCH[4]}"
      printf '%s\n' "$line" '```'
      (cd "$root" && LC_ALL=C "$explain" "${args[@]}" 2>&1) | sed -n "${first},${last}p" || true
      printf '%s\n' '```'
      end='<!-- end of report -->'
      continue
    elif [[ $line =~ ^\<!--\ file:\ (.*)\ --\>$ ]]; then
      printf '%s\n' "$line" '```'
      sed -e '$a\' "$root/${BASH_REMATCH[1]}"
      printf '%s\n' '```'
      end='<!-- end of file -->'
      continue
    fi
    printf '%s\n' "$line"
  done <"$document"
  if [[ -n $end ]]; then
    echo "readme_reports: $document: a marked block lacks its line '$end'" >&2
    return 1
  fi
}

status=0
for document in "$root/README.md" "$root"/doc/*.md; do
  regenerate "$document" >"$updated"
  name=${document#"$root"/}
  if [[ $check -eq 1 ]]; then
    if ! diff -u --label "$name" --label "$name (regenerated)" "$document" "$updated"; then
      echo "readme_reports: $name is out of date; run tools/readme_reports.sh" >&2
      status=1
    fi
  elif ! cmp -s "$document" "$updated"; then
    cp "$updated" "$document"
    echo "readme_reports: rewrote $name"
  fi
done
if [[ $check -eq 1 && $status -eq 0 ]]; then
  echo "readme_reports: the reports in README.md and doc/*.md match the program"
fi
exit "$status"
