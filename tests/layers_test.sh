#!/usr/bin/env bash
# The folders of src/ are layers, each including only the ones below it:
#
#   model  <-  analysis  <-  formats  <-  api (the library's inside, over
#   include/fdpreserve, and over exercise for fdpreserve/exercise.h)  and
#   exercise (over the core);
#   cli (the programs), web (the page's session), python (the module) on top.
#
#   tests/layers_test.sh [SRC]
#
# Fails, naming the file and the include, when a source file of SRC (default:
# this repository's src/; tests aside) includes a folder its layer may not.
# The programs, the page's session and the Python module are doors: they
# reach the library through include/fdpreserve alone (and their own folder).
set -euo pipefail
cd "${1:-$(dirname "$0")/../src}"

# Sets `ok` to the folders that layer $1 may include, blank-separated and
# padded, or to "  " for no known layer (no subshell: one per file was slow).
allowed() {
  case $1 in
    model) ok=" model " ;;
    analysis) ok=" model analysis " ;;
    formats) ok=" model analysis formats " ;;
    api) ok=" model analysis formats exercise api fdpreserve " ;;
    exercise) ok=" model analysis exercise " ;;
    cli) ok=" cli fdpreserve " ;;
    web) ok=" web fdpreserve " ;;
    python) ok=" python fdpreserve " ;;
    *) ok="  " ;;
  esac
}

mapfile -t files < <(find . \( -name '*.h' -o -name '*.cc' \) ! -name '*_test.cc' | sed 's|^\./||' | sort)
status=0
for file in "${files[@]}"; do
  allowed "${file%%/*}"
  if [[ $ok == "  " ]]; then
    echo "layers_test.sh: $file is in no known layer" >&2
    status=1
  fi
done
# Every include of a folder, as FILE:FOLDER, from one grep over all files.
while IFS=: read -r file folder; do
  allowed "${file%%/*}"
  if [[ $ok != "  " && $ok != *" $folder "* ]]; then
    echo "layers_test.sh: $file includes $folder/, which the ${file%%/*} layer may not" >&2
    status=1
  fi
done < <(grep -H -o '^#include "[^/"]*/' "${files[@]}" | sed 's|:#include "|:|; s|/$||' | sort -u)
exit $status
