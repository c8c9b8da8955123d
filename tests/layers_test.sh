#!/usr/bin/env bash
# The folders of src/ are layers, each including only the ones below it:
#
#   model  <-  analysis  <-  formats  <-  api (the library's inside, over
#   include/fdpreserve, and over exercise for fdpreserve/exercise.h)  and
#   exercise (over the core);
#   cli (the programs), web (the page's session), python (the module) on top.
#
# Fails, naming the file and the include, when a source file (tests aside)
# includes a folder its layer may not. The Python module reaches the library
# through include/fdpreserve alone. The programs and the page's session still
# use the core and the formats directly, but never the library's inside.
set -euo pipefail
cd "$(dirname "$0")/../src"

allowed() {
  case $1 in
    model) echo "model" ;;
    analysis) echo "model analysis" ;;
    formats) echo "model analysis formats" ;;
    api) echo "model analysis formats exercise api fdpreserve" ;;
    exercise) echo "model analysis exercise" ;;
    cli) echo "model analysis formats exercise cli fdpreserve" ;;
    web) echo "model analysis formats exercise web fdpreserve" ;;
    python) echo "python fdpreserve" ;;
    *) echo "" ;;
  esac
}

status=0
while IFS= read -r file; do
  layer=${file%%/*}
  ok=" $(allowed "$layer") "
  if [[ $ok == "  " ]]; then
    echo "layers_test.sh: $file is in no known layer" >&2
    status=1
    continue
  fi
  while IFS= read -r folder; do
    if [[ $ok != *" $folder "* ]]; then
      echo "layers_test.sh: $file includes $folder/, which the $layer layer may not" >&2
      status=1
    fi
  done < <(sed -n 's/^#include "\([^/"]*\)\/.*/\1/p' "$file" | sort -u)
done < <(find . -name '*.h' -o -name '*.cc' | sed 's|^\./||' | grep -v '_test\.cc$' | sort)
exit $status
