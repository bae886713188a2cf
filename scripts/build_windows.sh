#!/usr/bin/env bash
# Cross-builds the Windows program, Varpoke.exe, for 32-bit (i686, first) and
# 64-bit (x86_64) Windows with Debian's mingw-w64 compilers, with its unit
# tests, and packs each into a zip, with their SHA-256 beside them:
#   dist/varpoke-<version>-win32.zip, dist/varpoke-<version>-win64.zip,
#   dist/SHA256SUMS
#
#   scripts/build_windows.sh [i686|x86_64]...     (default: both)
#
# Nettle for each target is built once from Debian's source package
# (scripts/build_nettle_windows.sh) and kept in build-windows/nettle/.
#
# The environment may name:
#   VARPOKE_SIGN_CERT, VARPOKE_SIGN_KEY  a code-signing certificate (with its
#                        chain) and its unencrypted private key, PEM files:
#                        both exes are signed with Authenticode (osslsigncode)
#   VARPOKE_SIGN_TIMESTAMP  an RFC 3161 timestamp server URL for the signature
#                        (without it the signature carries the commit time)
#   VARPOKE_DIST         the folder for the zips (default: dist/)
#   VARPOKE_NETTLE_DIR   a folder of Nettle builds to use (default:
#                        build-windows/nettle/, made when missing)
#   VARPOKE_WINDOWS_TESTS  OFF to build the program without its tests
#   SOURCE_DATE_EPOCH    the time stamped on every file (default: the time of
#                        the checked-out commit)
# Two builds of one commit give the same zips: file times are the commit's,
# files go in in a fixed order, the exes carry no link time and no build path.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
out="$root/build-windows"
dist=${VARPOKE_DIST:-$root/dist}
nettle_dir=${VARPOKE_NETTLE_DIR:-$out/nettle}
with_tests=${VARPOKE_WINDOWS_TESTS:-ON}
version=$(sed -n 's/^project(varpoke VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
# shellcheck source=lib/source_date_epoch.sh
source "$root/scripts/lib/source_date_epoch.sh"

# build_target ARCH: build-windows/<triplet>/Varpoke.exe (and its tests).
build_target() {
  local triplet="$1-w64-mingw32" nettle="$nettle_dir/$1-w64-mingw32"
  "$root/scripts/build_nettle_windows.sh" "$triplet" "$nettle_dir"
  cmake -S "$root" -B "$out/$triplet" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$triplet.cmake" \
    -DNETTLE_INCLUDE_DIR="$nettle/include" -DNETTLE_LIBRARY="$nettle/lib/libnettle.a" \
    -DVARPOKE_TESTS="$with_tests" >/dev/null
  cmake --build "$out/$triplet" -j"$jobs"
  "$triplet-strip" "$out/$triplet/Varpoke.exe"
}

# signing_wanted: whether a certificate and key are named; half of them is an error.
signing_wanted() {
  if [[ -n ${VARPOKE_SIGN_CERT:-} && -n ${VARPOKE_SIGN_KEY:-} ]]; then return 0; fi
  if [[ -n ${VARPOKE_SIGN_CERT:-}${VARPOKE_SIGN_KEY:-} ]]; then
    echo "VARPOKE_SIGN_CERT and VARPOKE_SIGN_KEY go together: set both or neither" >&2
    exit 2
  fi
  return 1
}

# sign EXE: Authenticode signature (SHA-256) with the named certificate.
sign() {
  local exe=$1 when=()
  if [[ -n ${VARPOKE_SIGN_TIMESTAMP:-} ]]; then
    when=(-ts "$VARPOKE_SIGN_TIMESTAMP")
  else
    # A fixed signing time: the same key signs the same file the same way.
    when=(-time "$epoch")
  fi
  osslsigncode sign -certs "$VARPOKE_SIGN_CERT" -key "$VARPOKE_SIGN_KEY" -h sha256 \
    -n "Varpoke $version" -i "https://varpoke.example.org" "${when[@]}" \
    -in "$exe" -out "$exe.signed" >/dev/null
  mv "$exe.signed" "$exe"
  echo "signed: $exe"
}

# nettle_license TRIPLET: the licence text of the Nettle linked in.
nettle_license() {
  local nettle_source
  nettle_source=$(ls -d "$nettle_dir"/source/nettle-*/ | head -n 1)
  echo "Varpoke.exe contains GNU Nettle $(cat "$nettle_dir/$1/version"), linked statically."
  echo "Nettle is free software under the GNU Lesser General Public License, version 3"
  echo "or later (below), or the GNU General Public License, version 2 or later."
  echo "Its source is Debian's source package of that version (nettle_<version>.dsc)."
  echo
  cat "$nettle_source/COPYING.LESSERv3"
}

# pack ARCH: the release zip with the program, README and the licences at
# its top, in this order, each with the commit's time and mode 0644.
pack() {
  local triplet="$1-w64-mingw32" bits name staging
  bits=$([[ $1 == i686 ]] && echo 32 || echo 64)
  name="varpoke-$version-win$bits"
  staging="$out/staging/$name"
  rm -rf "$staging" && mkdir -p "$staging" "$dist"
  cp "$out/$triplet/Varpoke.exe" "$staging/"
  if signing_wanted; then sign "$staging/Varpoke.exe"; fi
  # Text files with Windows line ends, for Notepad; README.txt comes so from its build.
  cp "$out/$triplet/README.txt" "$staging/README.txt"
  sed 's/$/\r/' "$root/LICENSE" > "$staging/LICENSE.txt"
  nettle_license "$triplet" | sed 's/$/\r/' > "$staging/NETTLE-LICENSE.txt"
  local files=(Varpoke.exe README.txt LICENSE.txt NETTLE-LICENSE.txt)
  (cd "$staging" && chmod 0644 "${files[@]}" && touch -d "@$epoch" "${files[@]}")
  rm -f "$dist/$name.zip"
  # -X: no extra fields (owner, other times); -D: no folder entries; UTC
  # so that the DOS times in the zip do not depend on the machine's zone.
  (cd "$staging" && TZ=UTC zip -q -X -D "$dist/$name.zip" "${files[@]}")
  touch -d "@$epoch" "$dist/$name.zip"
  zips+=("$name.zip")
  echo "$(basename "$dist")/$name.zip: $(stat -c %s "$dist/$name.zip") bytes, Varpoke.exe $(stat -c %s "$staging/Varpoke.exe") bytes"
}

# write_checksums: SHA256SUMS for the zips of this run, in sha256sum's form.
write_checksums() {
  (cd "$dist" && sha256sum "${zips[@]}" > SHA256SUMS)
  echo "$(basename "$dist")/SHA256SUMS:"
  sed 's/^/  /' "$dist/SHA256SUMS"
}

main() {
  "$root/scripts/install_deps.sh" windows
  local arches=("$@")
  if ((${#arches[@]} == 0)); then arches=(i686 x86_64); fi
  local arch
  for arch in "${arches[@]}"; do
    case $arch in i686 | x86_64) ;; *) echo "unknown target: $arch" >&2; return 2 ;; esac
  done
  export_source_date_epoch "$root"
  epoch=$SOURCE_DATE_EPOCH
  if ! signing_wanted; then
    echo "unsigned build: VARPOKE_SIGN_CERT and VARPOKE_SIGN_KEY are not set"
  fi
  zips=()
  for arch in "${arches[@]}"; do
    build_target "$arch"
    pack "$arch"
  done
  write_checksums
}

main "$@"
