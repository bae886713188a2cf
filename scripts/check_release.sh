#!/usr/bin/env bash
# Checks of what ships, run by scripts/test.sh after the Windows stage (which
# leaves the unsigned zips in dist/ and the Linux build in build/):
#
#   scripts/check_release.sh files         the zips' README.txt is the tested
#                                          Windows text, every text file has
#                                          CR LF, dist/SHA256SUMS matches
#   scripts/check_release.sh signing       an unsigned build says so in one
#                                          line; a build signed with a throwaway
#                                          self-signed certificate verifies, and
#                                          the Wine tests pass on the signed exes
#   scripts/check_release.sh reproducible  the tree built twice in two folders
#                                          gives the same zips and .deb, and
#                                          the same as those tested here
#
# Each fails with a line saying what is wrong; none skips.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
version=$(sed -n 's/^project(varpoke VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
zips=("varpoke-$version-win32.zip" "varpoke-$version-win64.zip")

fail() { echo "FAILED: $*"; return 1; }

# require TOOL...: each is installed, or the stage fails saying which is not.
require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install_deps.sh test installs it)" || return 1
  done
}

# --- files ----------------------------------------------------------------

# crlf_only FILE: every line of it ends in CR LF.
crlf_only() {
  if grep -q $'[^\r]$\|^$' "$1"; then return 1; fi
  return 0
}

check_files() {
  local zip entry scratch
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"; trap - RETURN' RETURN
  [[ -f $root/build/README.txt ]] || fail "build/README.txt is missing (the release build makes it)" || return 1
  for zip in "${zips[@]}"; do
    [[ -f $root/dist/$zip ]] || fail "dist/$zip is missing" || return 1
    unzip -p "$root/dist/$zip" README.txt > "$scratch/README.txt"
    cmp -s "$scratch/README.txt" "$root/build/README.txt" ||
      fail "$zip: README.txt is not the text the tests checked (build/README.txt)" || return 1
    for entry in README.txt LICENSE.txt NETTLE-LICENSE.txt; do
      unzip -p "$root/dist/$zip" "$entry" > "$scratch/$entry"
      crlf_only "$scratch/$entry" || fail "$zip: $entry has lines without CR LF" || return 1
    done
    echo "$zip: README.txt is the checked Windows text; text files in CR LF"
  done
  (cd "$root/dist" && sha256sum --check --strict SHA256SUMS) || fail "dist/SHA256SUMS does not match" || return 1
  local listed
  listed=$(awk '{print $2}' "$root/dist/SHA256SUMS" | sort | tr '\n' ' ')
  [[ $listed == "$(printf '%s\n' "${zips[@]}" | sort | tr '\n' ' ')" ]] ||
    fail "dist/SHA256SUMS lists: $listed" || return 1
}

# --- signing ----------------------------------------------------------------

# throwaway_certificate DIR: a self-signed code-signing certificate and its
# key, made for this run only, in DIR/cert.pem and DIR/key.pem.
throwaway_certificate() {
  openssl req -x509 -newkey rsa:3072 -nodes -days 2 -subj "/CN=varpoke test signing, throwaway" \
    -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
    -keyout "$1/key.pem" -out "$1/cert.pem" 2>/dev/null
  chmod 600 "$1/key.pem"
}

check_signing() {
  local scratch log
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"; trap - RETURN' RETURN
  log="$scratch/unsigned.log"

  # Unsigned, as the Windows stage built it (nothing to rebuild): one line says so.
  env -u VARPOKE_SIGN_CERT -u VARPOKE_SIGN_KEY -u VARPOKE_SIGN_TIMESTAMP \
    "$root/scripts/build_windows.sh" > "$log" 2>&1 || { tail -n 30 "$log"; fail "the unsigned build failed"; return 1; }
  local said
  said=$(grep -c '^unsigned build' "$log" || true)
  [[ $said == 1 ]] || fail "the unsigned build said so $said times" || return 1
  grep '^unsigned build' "$log"
  local zip
  for zip in "${zips[@]}"; do
    unzip -p "$root/dist/$zip" Varpoke.exe > "$scratch/unsigned.exe"
    if osslsigncode verify -in "$scratch/unsigned.exe" >/dev/null 2>&1; then
      fail "$zip: the unsigned build's Varpoke.exe carries a signature"
      return 1
    fi
  done

  # Signed with a certificate that exists for this run only.
  throwaway_certificate "$scratch"
  mkdir -p "$scratch/other" && throwaway_certificate "$scratch/other"
  local signed_dist="$root/build-windows/signed-dist"
  rm -rf "$signed_dist"
  VARPOKE_SIGN_CERT="$scratch/cert.pem" VARPOKE_SIGN_KEY="$scratch/key.pem" VARPOKE_DIST="$signed_dist" \
    "$root/scripts/build_windows.sh" > "$scratch/signed.log" 2>&1 ||
    { tail -n 30 "$scratch/signed.log"; fail "the signed build failed"; return 1; }
  grep -q '^unsigned build' "$scratch/signed.log" && { fail "the signed build calls itself unsigned"; return 1; }

  local status=0 bits exe
  for bits in 32 64; do
    zip="varpoke-$version-win$bits.zip"
    mkdir -p "$scratch/win$bits"
    (cd "$scratch/win$bits" && unzip -q "$signed_dist/$zip")
    exe="$scratch/win$bits/Varpoke.exe"
    osslsigncode verify -CAfile "$scratch/cert.pem" -in "$exe" > "$scratch/verify$bits.log" 2>&1 ||
      { cat "$scratch/verify$bits.log"; fail "$zip: the signature does not verify"; return 1; }
    grep -q 'Signature verification: ok' "$scratch/verify$bits.log" ||
      { cat "$scratch/verify$bits.log"; fail "$zip: osslsigncode did not say ok"; return 1; }
    # Against another certificate the same signature must not hold.
    if osslsigncode verify -CAfile "$scratch/other/cert.pem" -in "$exe" >/dev/null 2>&1; then
      fail "$zip: the signature verifies against a certificate that did not make it"
      return 1
    fi
    echo "$zip (signed): $(grep -m1 'Subject:' "$scratch/verify$bits.log" | sed 's/^[[:space:]]*//'), signature verification: ok"
    echo "== win$bits: the Wine tests on the signed Varpoke.exe"
    (cd "$root/build" && VARPOKE_WINDOWS_EXE="$exe" VARPOKE_WINE=$(command -v wine) \
      WINEPREFIX="$root/build-windows/wineprefix" WINEDEBUG=-all \
      ctest -L wine --output-on-failure -j"$jobs" --timeout 600) || status=1
  done
  WINEPREFIX="$root/build-windows/wineprefix" wineserver -k 2>/dev/null || true
  (cd "$signed_dist" && sha256sum --check --strict --quiet SHA256SUMS) ||
    { fail "the signed build's SHA256SUMS does not match"; return 1; }
  return "$status"
}

# --- reproducible ---------------------------------------------------------

# copy_tree DIR: the files of the working tree (tracked, and new ones not
# ignored) in DIR, without git's data.
copy_tree() {
  rm -rf "$1" && mkdir -p "$1"
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do if [[ -e $file ]]; then printf '%s\0' "$file"; fi; done |
    tar --null -T - -cf -) | tar -xf - -C "$1"
}

# build_release TREE: its Windows zips (no tests) and its Debian package.
build_release() {
  local tree=$1
  echo "== building in $tree"
  VARPOKE_WINDOWS_TESTS=OFF VARPOKE_NETTLE_DIR="$root/build-windows/nettle" \
    env -u VARPOKE_SIGN_CERT -u VARPOKE_SIGN_KEY -u VARPOKE_SIGN_TIMESTAMP \
    "$tree/scripts/build_windows.sh" > "$tree.windows.log" 2>&1 ||
    { tail -n 30 "$tree.windows.log"; fail "the Windows build in $tree failed"; return 1; }
  "$tree/scripts/package.sh" > "$tree.package.log" 2>&1 ||
    { tail -n 30 "$tree.package.log"; fail "the package build in $tree failed"; return 1; }
}

# release_files TREE: the files compared, relative to TREE.
release_files() {
  local tree=$1
  printf '%s\n' "${zips[@]/#/dist/}" dist/SHA256SUMS
  (cd "$tree" && ls build-package/varpoke_*.deb)
}

# explain_difference FIRST SECOND FILE: which members of a zip or .deb differ.
explain_difference() {
  local first=$1 second=$2 file=$3 scratch
  scratch=$(mktemp -d)
  case $file in
    *.zip)
      (cd "$scratch" && mkdir a b && unzip -q "$first/$file" -d a && unzip -q "$second/$file" -d b)
      diff -rq "$scratch/a" "$scratch/b" || true
      diff <(unzip -Zl "$first/$file") <(unzip -Zl "$second/$file") || true ;;
    *.deb)
      diff <(dpkg-deb -c "$first/$file") <(dpkg-deb -c "$second/$file") || true
      (cd "$scratch" && mkdir a b && dpkg-deb -R "$first/$file" a && dpkg-deb -R "$second/$file" b)
      diff -rq "$scratch/a" "$scratch/b" || true ;;
  esac
  rm -rf "$scratch"
}

check_reproducible() {
  git -C "$root" rev-parse --git-dir >/dev/null 2>&1 || fail "not a git checkout: no commit time to build with" || return 1
  local epoch base="$root/build-reproducible"
  epoch=$(git -C "$root" log -1 --format=%ct)
  export SOURCE_DATE_EPOCH=$epoch
  echo "SOURCE_DATE_EPOCH=$epoch (the time of commit $(git -C "$root" log -1 --format=%h))"
  echo "Not compared here, and why:"
  echo "  - GNU Nettle for Windows is built once (build-windows/nettle/) and linked by both"
  echo "    builds: it is Debian's source of a fixed version, not this project's files."
  echo "  - Signed exes: a signature with VARPOKE_SIGN_TIMESTAMP carries the timestamp"
  echo "    authority's countersignature of the moment of signing, new at each signing;"
  echo "    both builds here are unsigned."
  local first="$base/one" second="$base/another-folder/tree"
  copy_tree "$first" && copy_tree "$second"
  # The second as another checkout would be: its files of today, made
  # with another umask.
  find "$second" -exec touch {} +
  build_release "$first" || return 1
  (umask 0027 && build_release "$second") || return 1

  local status=0 file one other
  while read -r file; do
    one=$(sha256sum < "$first/$file" | cut -d' ' -f1)
    other=$(sha256sum < "$second/$file" 2>/dev/null | cut -d' ' -f1)
    if [[ $one == "$other" ]]; then
      echo "same in both: $one  $file"
    else
      echo "DIFFERENT: $file ($one / ${other:-missing})"
      explain_difference "$first" "$second" "$file"
      status=1
    fi
  done < <(release_files "$first")
  # The files the earlier stages tested, where this tree has them, are these too.
  while read -r file; do
    if [[ ! -f $root/$file ]]; then
      echo "not built in this tree, so not compared with it: $file"
    elif cmp -s "$root/$file" "$first/$file"; then
      echo "the tested $file is the same"
    else
      echo "DIFFERENT: the tested $file and the one built in $first" \
        "(built from another commit or tree? scripts/test.sh builds all from one)"
      explain_difference "$root" "$first" "$file"
      status=1
    fi
  done < <(release_files "$first")
  (cd "$first/dist" && sha256sum --check --strict --quiet SHA256SUMS) ||
    { fail "SHA256SUMS does not match its zips"; status=1; }
  return "$status"
}

case ${1:-} in
  files) require unzip sha256sum && check_files ;;
  signing) require openssl osslsigncode unzip wine && check_signing ;;
  reproducible) require git tar cmp unzip dpkg-deb && check_reproducible ;;
  *) echo "usage: $0 files|signing|reproducible" >&2; exit 2 ;;
esac
