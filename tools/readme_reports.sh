#!/usr/bin/env bash
# Writes fdpreserve-explain's reports on the shipped examples into README.md,
# between the marker lines
#   <!-- report: ARGS -->  and  <!-- end of report -->
# where ARGS are the program's arguments (relative to the repository root);
# standard error follows standard output, as a terminal shows them.
# With --check, changes nothing and fails when the README differs from what
# the program writes now.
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

readme=$root/README.md
updated=$(mktemp)
trap 'rm -f "$updated"' EXIT

skipping=0
while IFS= read -r line || [[ -n $line ]]; do
  if [[ $line =~ ^\<!--\ report:\ (.*)\ --\>$ ]]; then
    printf '%s\n' "$line" '```'
    read -r -a args <<<"${BASH_REMATCH[1]}"
    (cd "$root" && LC_ALL=C "$explain" "${args[@]}" 2>&1) || true
    printf '%s\n' '```'
    skipping=1
    continue
  fi
  if [[ $line == '<!-- end of report -->' ]]; then
    skipping=0
  fi
  [[ $skipping -eq 1 ]] || printf '%s\n' "$line"
done <"$readme" >"$updated"

if [[ $check -eq 1 ]]; then
  if ! diff -u "$readme" "$updated"; then
    echo "readme_reports: README.md is out of date; run tools/readme_reports.sh" >&2
    exit 1
  fi
  echo "readme_reports: README.md reports match the program"
else
  cp "$updated" "$readme"
fi
