#!/usr/bin/env bash
# Cross-builds the Windows program, Varpoke.exe, for 32-bit (i686, first) and
# 64-bit (x86_64) Windows with Debian's mingw-w64 compilers, with its unit
# tests, and packs each into a zip:
#   dist/varpoke-<version>-win32.zip, dist/varpoke-<version>-win64.zip
#
#   scripts/build_windows.sh [i686|x86_64]...     (default: both)
#
# Nettle for each target is built once from Debian's source package
# (scripts/build_nettle_windows.sh) and kept in build-windows/nettle/.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
out="$root/build-windows"
version=$(sed -n 's/^project(varpoke VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")

# build_target ARCH: build-windows/<triplet>/Varpoke.exe and its tests.
build_target() {
  local triplet="$1-w64-mingw32" nettle="$out/nettle/$1-w64-mingw32"
  "$root/scripts/build_nettle_windows.sh" "$triplet" "$out/nettle"
  cmake -S "$root" -B "$out/$triplet" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$triplet.cmake" \
    -DNETTLE_INCLUDE_DIR="$nettle/include" -DNETTLE_LIBRARY="$nettle/lib/libnettle.a" \
    -DVARPOKE_TESTS=ON >/dev/null
  cmake --build "$out/$triplet" -j"$jobs"
  "$triplet-strip" "$out/$triplet/Varpoke.exe"
}

# pack ARCH: the release zip with the program, README and the licences.
pack() {
  local triplet="$1-w64-mingw32" bits name staging
  bits=$([[ $1 == i686 ]] && echo 32 || echo 64)
  name="varpoke-$version-win$bits"
  staging="$out/$name"
  rm -rf "$staging" && mkdir -p "$staging" "$root/dist"
  cp "$out/$triplet/Varpoke.exe" "$staging/"
  # Text files with Windows line ends, for Notepad.
  sed 's/$/\r/' "$root/README.md" > "$staging/README.txt"
  sed 's/$/\r/' "$root/LICENSE" > "$staging/LICENSE.txt"
  local nettle_source
  nettle_source=$(ls -d "$out"/nettle/source/nettle-*/ | head -n 1)
  {
    echo "Varpoke.exe contains GNU Nettle $(cat "$out/nettle/$triplet/version"), linked statically."
    echo "Nettle is free software under the GNU Lesser General Public License, version 3"
    echo "or later (below), or the GNU General Public License, version 2 or later."
    echo "Its source is Debian's source package of that version (nettle_<version>.dsc)."
    echo
    cat "$nettle_source/COPYING.LESSERv3"
  } | sed 's/$/\r/' > "$staging/NETTLE-LICENSE.txt"
  rm -f "$root/dist/$name.zip"
  (cd "$out" && zip -q -X -r "$root/dist/$name.zip" "$name")
  echo "dist/$name.zip: $(stat -c %s "$root/dist/$name.zip") bytes, Varpoke.exe $(stat -c %s "$staging/Varpoke.exe") bytes"
}

main() {
  "$root/scripts/install_deps.sh" windows
  local arches=("$@")
  if ((${#arches[@]} == 0)); then arches=(i686 x86_64); fi
  local arch
  for arch in "${arches[@]}"; do
    case $arch in i686 | x86_64) ;; *) echo "unknown target: $arch" >&2; return 2 ;; esac
    build_target "$arch"
    pack "$arch"
  done
}

main "$@"
