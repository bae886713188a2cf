#!/usr/bin/env bash
# The Windows stage of the tests: cross-builds Varpoke.exe for i686 and
# x86_64 with its tests (scripts/build_windows.sh, which also makes the
# release zips), then, for each build, under Wine:
#   - the unit and loopback tests cross-built for Windows (CTest runs them
#     through Wine; the loopback ones use Winsock against in-process peers);
#   - the end-to-end table of tests/windows/ on the Varpoke.exe taken out of
#     its release zip, against snmpd and the pysnmp responder on loopback
#     (run from the Linux build in build/, which must exist).
# Wine runs in a throwaway prefix in build-windows/, without a display. When
# Wine cannot run here the stage fails with one line saying so.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
test_timeout=600
out="$root/build-windows"

export WINEPREFIX="$out/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true' EXIT

# wine_can_run EXE: the program starts and prints its version under Wine
# (the first start also creates the prefix, and says so on stderr).
wine_can_run() {
  local printed log="$out/wine-start.log"
  printed=$(wine "$1" --version 2>"$log" | tr -d '\r') || true
  if [[ $printed != "varpoke 1.01" ]]; then
    echo "FAILED: Wine cannot run $1 on this machine (it printed: ${printed:0:200}; $(tail -c 300 "$log"))"
    return 1
  fi
}

# unpacked_program BITS: the Varpoke.exe of the release zip, in build-windows/unzipped-winBITS.
unpacked_program() {
  local bits=$1 version zip dir
  version=$(sed -n 's/^project(varpoke VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
  zip="$root/dist/varpoke-$version-win$bits.zip"
  dir="$out/unzipped-win$bits"
  rm -rf "$dir" && mkdir -p "$dir"
  (cd "$dir" && unzip -q "$zip")
  echo "$dir/Varpoke.exe"
}

main() {
  "$root/scripts/build_windows.sh"
  [[ -x $root/build/varpoke ]] || { echo "FAILED: the Linux build in build/ is missing"; return 1; }
  local status=0 arch bits program
  for arch in i686 x86_64; do
    bits=$([[ $arch == i686 ]] && echo 32 || echo 64)
    program=$(unpacked_program "$bits")
    wine_can_run "$program" || return 1
    echo "== $arch: unit and loopback tests under Wine"
    (cd "$out/$arch-w64-mingw32" && ctest --output-on-failure -j"$jobs" --timeout "$test_timeout") ||
      status=1
    echo "== $arch: Varpoke.exe from the zip against the loopback agents"
    (cd "$root/build" && VARPOKE_WINDOWS_EXE="$program" VARPOKE_WINE=$(command -v wine) \
      ctest -L wine --output-on-failure -j"$jobs" --timeout "$test_timeout") || status=1
  done
  return "$status"
}

main "$@"
