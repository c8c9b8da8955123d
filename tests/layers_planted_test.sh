#!/usr/bin/env bash
# tests/layers_test.sh catches a door that reaches past the public header: on
# a copy of src/, includes of the core, the formats, the generator and the
# library's inside planted into the programs, the page's session and the
# Python module make it fail and name each, and the untouched copy passes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp -R "$root/src" "$work/clean"
"$root/tests/layers_test.sh" "$work/clean" || {
  echo "layers_planted_test: the untouched copy fails" >&2
  exit 1
}

# One include of each lower folder, each planted into another door.
plants=(
  "cli/main.cc analysis/analysis.h"
  "cli/explain_main.cc model/interned.h"
  "cli/exercise_main.cc formats/reader.h"
  "python/module.cc api/api_data.h"
  "python/convert.cc exercise/exercise.h"
  "web/web_session.cc analysis/analysis.h"
  "web/practice.cc formats/letters_reader.h"
  "web/bindings.cc api/api_data.h"
  "web/web_session.h exercise/exercise.h"
  "web/practice.h model/interned.h"
)
cp -R "$root/src" "$work/planted"
for plant in "${plants[@]}"; do
  read -r door header <<< "$plant"
  printf '#include "%s"\n' "$header" >> "$work/planted/$door"
done
status=0
if out=$("$root/tests/layers_test.sh" "$work/planted" 2>&1); then
  echo "layers_planted_test: the planted includes pass" >&2
  exit 1
fi
for plant in "${plants[@]}"; do
  read -r door header <<< "$plant"
  if [[ $out != *"$door includes ${header%%/*}/"* ]]; then
    echo "layers_planted_test: $door including $header is not named: $out" >&2
    status=1
  fi
done
exit $status
