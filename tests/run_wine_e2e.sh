#!/usr/bin/env bash
# Runs the end-to-end tests a second time, against the Windows builds of fdpreserve and
# fdpreserve-explain under wine.
#
#   tests/run_wine_e2e.sh [E2E_TEST_BINARY [TEST_ARGS...]]
#
# E2E_TEST_BINARY is the native e2e test program (default: build/release/fdpreserve_e2e_tests),
# so the release preset must be built first. This script
#   - configures and builds the windows preset (build/windows/fdpreserve.exe and
#     build/windows/fdpreserve-explain.exe),
#   - fails if an .exe imports any DLL that a bare Windows does not have,
#   - keeps a wine prefix in build/windows/wineprefix and a persistent wineserver for it while
#     the tests run (a wine start costs about 1 s without one, well under 0.1 s with one),
#   - writes build/windows/run-fdpreserve.sh and run-fdpreserve-explain.sh, which run the
#     .exe files under wine with the arguments they are given,
#   - runs the e2e tests with FDPRESERVE_COMMAND and FDPRESERVE_EXPLAIN_COMMAND set to them and
#     FDPRESERVE_LINE_END=crlf, as the Windows C runtime ends lines of text-mode files and of
#     standard output with CR LF.
# Needs the Debian packages cmake, ninja-build, g++-mingw-w64-x86-64-posix, wine and wine64.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
e2e=${1:-$root/build/release/fdpreserve_e2e_tests}
[[ $# -gt 0 ]] && shift
build=$root/build/windows
programs=(fdpreserve fdpreserve-explain)

if [[ ! -x $e2e ]]; then
  echo "run_wine_e2e: no e2e test program at $e2e; build the release preset first" >&2
  exit 1
fi
case $root in
  *"'"*) echo "run_wine_e2e: the source path must not contain a single quote" >&2; exit 1 ;;
esac

cmake --preset windows >/dev/null
cmake --build --preset windows

bad_dll=0
for program in "${programs[@]}"; do
  while read -r dll; do
    case ${dll,,} in
      kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-*.dll) ;;
      *) echo "run_wine_e2e: $program.exe imports $dll, which a bare Windows lacks" >&2; bad_dll=1 ;;
    esac
  done < <(x86_64-w64-mingw32-objdump -p "$build/$program.exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
done
[[ $bad_dll -eq 0 ]]

export WINEPREFIX=$build/wineprefix
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and wine would try to install them.
export WINEDLLOVERRIDES='mscoree,mshtml='

mkdir -p "$WINEPREFIX"
# Stop a server left running for this prefix by an interrupted run; a second one cannot start.
wineserver -k 2>/dev/null || true
wineserver -w
trap 'wineserver -k 2>/dev/null || true' EXIT
if ! wineserver -p; then
  echo "run_wine_e2e: cannot start a wineserver for $WINEPREFIX" >&2
  exit 1
fi
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  echo "run_wine_e2e: creating the wine prefix $WINEPREFIX"
  start=$(date +%s)
  if ! wineboot -i >"$build/wineboot.log" 2>&1; then
    cat "$build/wineboot.log" >&2
    exit 1
  fi
  echo "run_wine_e2e: wine prefix ready in $(($(date +%s) - start)) s"
fi

# Wine now and then ends a start with exit code 1 before the program has printed anything: about
# one start in a thousand, with the same .exe and input that pass before and after. Neither
# program ever ends with 1 in silence (fdpreserve prints "Hibas filenev.", fdpreserve-explain
# its report), so the wrappers run such a start again, at most twice more, and log each retry;
# a program that really ends that way still fails its test after the third try.
retries=$build/wine-retries.log
rm -f "$retries"
for program in "${programs[@]}"; do
  cat >"$build/run-$program.sh" <<EOF
#!/bin/sh
# Written by tests/run_wine_e2e.sh: runs the Windows build of $program under wine, and
# runs it again when wine ends it with exit code 1 and no output at all.
export WINEPREFIX='$WINEPREFIX'
export WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml='
captured=\$(mktemp -d) || exit 125
trap 'rm -rf "\$captured"' EXIT
for attempt in 1 2 3; do
  wine '$build/$program.exe' "\$@" >"\$captured/out" 2>"\$captured/err"
  status=\$?
  if [ \$status -ne 1 ] || [ -s "\$captured/out" ] || [ -s "\$captured/err" ]; then break; fi
  echo "$program \$*: wine ended try \$attempt with exit code 1 and no output" >>'$retries'
done
cat "\$captured/out"
cat "\$captured/err" >&2
exit \$status
EOF
  chmod +x "$build/run-$program.sh"
done

# The first start in a prefix also starts wine's services; let that happen outside the tests'
# time limits. Without arguments the program only prints its usage message.
"$build/run-fdpreserve.sh" >/dev/null || true

status=0
FDPRESERVE_COMMAND=$build/run-fdpreserve.sh \
  FDPRESERVE_EXPLAIN_COMMAND=$build/run-fdpreserve-explain.sh \
  FDPRESERVE_LINE_END=crlf "$e2e" "$@" || status=$?
if [[ -s $retries ]]; then
  echo "run_wine_e2e: wine ended $(wc -l <"$retries") start(s) with exit code 1 and no output;" \
    "each was run again:"
  cat "$retries"
fi
exit "$status"
