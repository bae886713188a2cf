#!/usr/bin/env bash
# Installs the Debian packages that building, testing or the demo needs.
#
#   scripts/install_deps.sh [demo|test|package|windows]     (default: test)
#
# Only what is missing is installed. As root it runs apt-get itself; as any
# other user it prints one command line to paste - through sudo where sudo is
# installed, else through su -c - and fails.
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
# run the result; Authenticode signing, and what makes the throwaway test
# certificate and reads the exes' version resource back.
windows_packages=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix m4 make
  dpkg-dev xz-utils zip unzip wine wine32 wine64 osslsigncode openssl python3-pefile)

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

# wine32 is an i386 package: the machine must accept that architecture.
needs_i386() {
  [[ " $* " == *" wine32 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386
}

# The command line that installs the packages, as a user without root pastes
# it: the i386 architecture where needed, the package lists, the install.
as_root() {
  local steps=()
  if needs_i386 "$@"; then steps+=("dpkg --add-architecture i386"); fi
  steps+=("apt-get update" "apt-get install -y $*")
  if command -v sudo >/dev/null 2>&1; then
    local line="" step
    for step in "${steps[@]}"; do line+="${line:+ && }sudo $step"; done
    echo "$line"
  else
    local joined="" step
    for step in "${steps[@]}"; do joined+="${joined:+ && }$step"; done
    echo "su -c '$joined'"
  fi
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
    echo "Missing packages: ${missing[*]}"
    echo "Install them with:"
    echo "  $(as_root "${missing[@]}")"
    if [[ " ${missing[*]} " == *" snmpd "* ]]; then
      echo "(that starts the machine's own snmpd service; run this script as root instead to keep it stopped)"
    fi
    return 1
  fi
  echo "Installing: ${missing[*]}"
  if needs_i386 "${missing[@]}"; then dpkg --add-architecture i386; fi
  install_quietly "${missing[@]}"
}

main "$@"
