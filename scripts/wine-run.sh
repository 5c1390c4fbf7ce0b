#!/usr/bin/env bash
# Runs a Windows program in the project's own Wine prefix; ctest's emulator for target tests.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${ZANDOR_WINEPREFIX:-$root/build/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export HOME="${ZANDOR_HOME:-$root/build/home}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
if [[ -n "${ZANDOR_DISPLAY:-}" ]]; then export DISPLAY="$ZANDOR_DISPLAY"; fi
mkdir -p "$HOME"
# The product is at home on a Chinese system: ANSI code page 936. Set for Wine only, since
# the Linux locale itself need not be generated.
exec env LC_ALL="${ZANDOR_WINE_LOCALE:-zh_CN.UTF-8}" wine "$@"
