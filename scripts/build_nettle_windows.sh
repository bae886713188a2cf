#!/usr/bin/env bash
# Builds GNU Nettle for a Windows target from Debian's source package of the
# very version the Linux build links (nettle-dev), and installs it under
#   <out>/<triplet>/{include,lib}
#
#   scripts/build_nettle_windows.sh TRIPLET OUT
#   (TRIPLET: i686-w64-mingw32 or x86_64-w64-mingw32)
#
# The source comes through apt with a private list of source archives in OUT:
# the machine's apt sources stay as they are, and apt checks the files against
# the archive's signed index (Release -> Sources -> .dsc checksums). A second
# run with the library in place does nothing.
set -euo pipefail

triplet=${1:?usage: $0 TRIPLET OUT}
out=${2:?usage: $0 TRIPLET OUT}
mkdir -p "$out"
out=$(cd "$out" && pwd)
prefix="$out/$triplet"
jobs=$(nproc 2>/dev/null || echo 2)

version=$(dpkg-query -W -f='${Version}' nettle-dev)
upstream=${version%-*}
upstream=${upstream#*:}

if [[ -f $prefix/lib/libnettle.a && $(cat "$prefix/version" 2>/dev/null) == "$version" ]]; then
  exit 0
fi

# fetch_source: nettle_<version> unpacked (Debian patches applied) in $out/source.
fetch_source() {
  local apt_dir="$out/apt" source="$out/source"
  if [[ -d $source/nettle-$upstream ]]; then return 0; fi
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$source"
  local suite
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  printf 'deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian %s main\n' \
    "$suite" > "$apt_dir/sources.list"
  printf 'deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security %s-security main\n' \
    "$suite" >> "$apt_dir/sources.list"
  local apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=-"
                     -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
                     -o "APT::Sandbox::User=root" -q)
  apt-get "${apt_options[@]}" update >/dev/null
  # apt refuses a file whose checksum differs from the signed index.
  (cd "$source" && apt-get "${apt_options[@]}" source "nettle=$version" >/dev/null)
  [[ -d $source/nettle-$upstream ]] || { echo "nettle $version: source not unpacked" >&2; return 1; }
}

build() {
  local tree="$out/build-$triplet"
  rm -rf "$tree" && cp -a "$out/source/nettle-$upstream" "$tree"
  cd "$tree"
  # The Debian patches leave configure newer than what it generates from:
  # without this make would want autoheader.
  touch configure config.h.in stamp-h.in
  ./configure --host="$triplet" --prefix="$prefix" --enable-static --disable-shared \
    --disable-openssl --disable-documentation --disable-public-key --enable-fat \
    CC="$triplet-gcc-posix" > build.log 2>&1 &&
    make -j"$jobs" >> build.log 2>&1 &&
    make install >> build.log 2>&1 || {
    tail -n 30 build.log >&2
    echo "nettle $version for $triplet: build failed, log in $tree/build.log" >&2
    return 1
  }
  echo "$version" > "$prefix/version"
  echo "nettle $version for $triplet: $prefix"
}

fetch_source
build
