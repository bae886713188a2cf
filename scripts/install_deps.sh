#!/usr/bin/env bash
# Installs the Debian packages that building, testing or the demo needs.
#
#   scripts/install_deps.sh [demo|test|package|windows]     (default: test)
#
# Only what is missing is installed. As root it runs apt-get itself; as any
# other user it prints the one apt-get line needed and fails.
set -euo pipefail

demo_packages=(g++ cmake nettle-dev libgtest-dev googletest snmpd snmp)
# The tests add the second agent, the benchmark runner, the fuzzing compiler,
# the memory checker and the formatter.
test_packages=("${demo_packages[@]}" python3-pysnmp4 hyperfine clang libclang-rt-14-dev valgrind
  clang-format)
# The package: its tools, and what checks it (lintian, the man page's groff).
package_packages=("${demo_packages[@]}" dpkg-dev lintian groff-base man-db)
# The Windows build: the cross compilers, what Nettle's build needs, the
# tools that fetch its source, zip for the release, and Wine (32-bit too) to
# run the result.
windows_packages=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix m4 make
  dpkg-dev xz-utils zip unzip wine wine32 wine64)

missing_packages() {
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      echo "$package"
    fi
  done
}

# Installing snmpd must not start the machine's own agent: keep services
# down for the length of the install unless a policy is already in place.
install_quietly() {
  local policy=/usr/sbin/policy-rc.d placed_policy=no
  if [[ ! -e $policy ]]; then
    printf '#!/bin/sh\nexit 101\n' > "$policy"
    chmod 755 "$policy"
    placed_policy=yes
  fi
  local status=0
  {
    DEBIAN_FRONTEND=noninteractive apt-get update -q &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@"
  } || status=$?
  if [[ $placed_policy == yes ]]; then rm -f "$policy"; fi
  return "$status"
}

main() {
  local set=${1:-test} packages
  case $set in
    demo) packages=("${demo_packages[@]}") ;;
    test) packages=("${test_packages[@]}" "${package_packages[@]}" "${windows_packages[@]}") ;;
    package) packages=("${package_packages[@]}") ;;
    windows) packages=("${windows_packages[@]}") ;;
    *) echo "usage: $0 [demo|test|package|windows]" >&2; return 2 ;;
  esac
  local missing
  mapfile -t missing < <(missing_packages "${packages[@]}")
  if ((${#missing[@]} == 0)); then
    return 0
  fi
  if ((EUID != 0)); then
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    return 1
  fi
  echo "Installing: ${missing[*]}"
  # wine32 is an i386 package: the machine must accept that architecture.
  if [[ " ${missing[*]} " == *" wine32 "* ]] &&
    ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  install_quietly "${missing[@]}"
}

main "$@"
