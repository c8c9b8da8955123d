#!/usr/bin/env bash
# Runs the end-to-end tests a second time, against the Windows build of fdpreserve under wine.
#
#   tests/run_wine_e2e.sh [E2E_TEST_BINARY [TEST_ARGS...]]
#
# E2E_TEST_BINARY is the native e2e test program (default: build/release/fdpreserve_e2e_tests),
# so the release preset must be built first. This script
#   - configures and builds the windows preset (build/windows/fdpreserve.exe),
#   - fails if the .exe imports any DLL that a bare Windows does not have,
#   - keeps a wine prefix in build/windows/wineprefix and a persistent wineserver for it while
#     the tests run (a wine start costs about 1 s without one, well under 0.1 s with one),
#   - writes build/windows/run-fdpreserve.sh, which runs the .exe under wine with the
#     arguments it is given,
#   - runs the e2e tests with FDPRESERVE_COMMAND set to that wrapper and
#     FDPRESERVE_LINE_END=crlf, as the Windows C runtime ends lines of text-mode files and of
#     standard output with CR LF.
# Needs the Debian packages cmake, ninja-build, g++-mingw-w64-x86-64-posix, wine and wine64.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
e2e=${1:-$root/build/release/fdpreserve_e2e_tests}
[[ $# -gt 0 ]] && shift
build=$root/build/windows
exe=$build/fdpreserve.exe
wrapper=$build/run-fdpreserve.sh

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
while read -r dll; do
  case ${dll,,} in
    kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-*.dll) ;;
    *) echo "run_wine_e2e: fdpreserve.exe imports $dll, which a bare Windows lacks" >&2; bad_dll=1 ;;
  esac
done < <(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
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

cat >"$wrapper" <<EOF
#!/bin/sh
# Written by tests/run_wine_e2e.sh: runs the Windows build of fdpreserve under wine.
export WINEPREFIX='$WINEPREFIX'
export WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml='
exec wine '$exe' "\$@"
EOF
chmod +x "$wrapper"

# The first start in a prefix also starts wine's services; let that happen outside the tests'
# time limits. Without arguments the program only prints its usage message.
"$wrapper" >/dev/null || true

FDPRESERVE_COMMAND=$wrapper FDPRESERVE_LINE_END=crlf "$e2e" "$@"
