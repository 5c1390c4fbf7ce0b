#!/usr/bin/env bash
# Runs a Windows program in the project's own Wine prefix; ctest's emulator for target tests.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${ZANDOR_WINEPREFIX:-$root/build/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export HOME="${ZANDOR_HOME:-$root/build/home}"
# No Mono/Gecko prompts; no menu builder, which would hold new links open and write
# .desktop files into HOME.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
if [[ -n "${ZANDOR_DISPLAY:-}" ]]; then export DISPLAY="$ZANDOR_DISPLAY"; fi
mkdir -p "$HOME"
# The product is at home on a Chinese system: ANSI code page 936. Wine also needs the Linux
# locale to map CJK file names; setup generates it into the build folder.
export LOCPATH="${ZANDOR_LOCPATH:-$root/build/locale}"
exec env LC_ALL="${ZANDOR_WINE_LOCALE:-zh_CN.UTF-8}" wine "$@"
