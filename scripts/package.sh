#!/usr/bin/env bash
# Builds the Debian package of varpoke: a Release build in build-package/
# and `cpack -G DEB` there, which writes build-package/varpoke_<version>-1_<arch>.deb.
# Two builds of one commit give the same package: its files carry the
# commit's time (SOURCE_DATE_EPOCH, when not given), the binary no build path.
#
#   scripts/package.sh            build the package, print its path
#   scripts/package.sh --check    also unpack it into a scratch root, run the
#                                 installed binary (--version and a real SET
#                                 against a throwaway snmpd), lint the man
#                                 page and run lintian
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-package"
jobs=$(nproc 2>/dev/null || echo 2)
# shellcheck source=lib/throwaway_snmpd.sh
source "$root/scripts/lib/throwaway_snmpd.sh"
# shellcheck source=lib/source_date_epoch.sh
source "$root/scripts/lib/source_date_epoch.sh"

build_package() {
  "$root/scripts/install_deps.sh" package
  # The package's file times (CPack reads it): those of the commit.
  export_source_date_epoch "$root"
  # The modes in the package are those Debian wants, whatever the caller's umask.
  umask 0022
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVARPOKE_TESTS=OFF \
    -DVARPOKE_DEBIAN_PACKAGE=ON >/dev/null
  cmake --build "$build" -j"$jobs"
  rm -f "$build"/varpoke_*.deb
  (cd "$build" && cpack -G DEB >/dev/null)
  package=$(ls "$build"/varpoke_*.deb)
  echo "package: $package"
}

# check_package: what a user of the package gets, tried without installing it
# into the machine.
check_package() {
  local scratch community=package-check
  scratch=$(mktemp -d)
  trap 'stop_throwaway_snmpd; rm -rf "$scratch"; trap - RETURN' RETURN
  dpkg-deb -c "$package"
  # A CMake list in a control field arrives with its semicolons.
  if dpkg-deb -f "$package" Description | grep -q '^ ;'; then
    echo "the package description has list separators in it"
    return 1
  fi
  dpkg-deb -x "$package" "$scratch/root"
  local installed="$scratch/root/usr/bin/varpoke"
  [[ $("$installed" --version) == "varpoke 1.01" ]] || { echo "--version is wrong"; return 1; }
  echo "installed --version: $("$installed" --version)"

  mkdir -p "$scratch/agent"
  isolate_net_snmp_tools "$scratch/agent"
  printf 'rwcommunity %s 127.0.0.1\n' "$community" > "$scratch/agent/snmpd.conf"
  start_throwaway_snmpd "$scratch/agent" "$community" || return 1
  "$installed" -q -r:127.0.0.1 -p:"$snmpd_port" -v:2c -c:"$community" \
    -o:.1.3.6.1.2.1.1.5.0 -val:"set by the package"
  local read_back
  read_back=$(snmpget -v2c -c "$community" -Oqv "udp:127.0.0.1:$snmpd_port" 1.3.6.1.2.1.1.5.0)
  [[ $read_back == '"set by the package"' ]] || { echo "read back: $read_back"; return 1; }
  echo "installed binary set sysName.0, read back: $read_back"

  check_completion "$scratch/root/usr/share/bash-completion/completions/varpoke" || return 1

  local warnings
  warnings=$(zcat "$scratch/root/usr/share/man/man1/varpoke.1.gz" | groff -ww -z -man 2>&1)
  [[ -z $warnings ]] || { echo "man page: $warnings"; return 1; }
  echo "man page: no groff warnings"
  # lintian exits non-zero on any error; warnings are shown.
  lintian --allow-root "$package"
  echo "lintian: no error"
}

# check_completion FILE: what the installed completion offers for a few lines.
check_completion() {
  local offered
  offered=$(bash -c '
    source "$1"
    for line in "varpoke -pp:aes2" "varpoke -v:" "varpoke -a"; do
      COMP_LINE=$line COMP_POINT=${#line}
      _varpoke
      echo "$line => ${COMPREPLY[*]}"
    done' _ "$1" 2>&1)
  local expected="varpoke -pp:aes2 => AES256 AES256C
varpoke -v: => 1 2 2c 3
varpoke -a => -ap: -aw:"
  if [[ $offered != "$expected" ]]; then
    echo "bash completion offers:"$'\n'"$offered"
    return 1
  fi
  echo "bash completion: option names and values offered"
}

main() {
  build_package
  if [[ ${1:-} == --check ]]; then check_package; fi
}

main "$@"
