#!/usr/bin/env bash
# Builds varpoke twice - a normal Release build in build/ and an
# AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/ - and
# runs every test in both. Exits non-zero when anything fails.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
test_timeout=600  # seconds for one test

failures=()

stage() { printf '\n==== %s\n' "$*"; }

install_dependencies() {
  stage "dependencies"
  "$root/scripts/install_deps.sh" test
}

# configure_and_build DIR BUILD_TYPE [CMAKE OPTIONS...]
configure_and_build() {
  local dir=$1 type=$2
  shift 2
  stage "build $dir ($type)"
  cmake -S "$root" -B "$root/$dir" -DCMAKE_BUILD_TYPE="$type" -DVARPOKE_TESTS=ON "$@" &&
    cmake --build "$root/$dir" -j"$jobs"
}

# run_tests DIR: every CTest test of that build.
run_tests() {
  local dir=$1
  stage "tests in $dir"
  (cd "$root/$dir" && ctest --output-on-failure -j"$jobs" --timeout "$test_timeout")
}

# check NAME COMMAND...: runs one stage, remembers a failure and goes on.
check() {
  local name=$1
  shift
  if ! "$@"; then
    failures+=("$name")
  fi
}

main() {
  install_dependencies

  check "release build" configure_and_build build Release
  if [[ ! " ${failures[*]} " =~ " release build " ]]; then
    check "release tests" run_tests build
  fi

  check "sanitizer build" configure_and_build build-asan RelWithDebInfo -DVARPOKE_SANITIZE=ON
  if [[ ! " ${failures[*]} " =~ " sanitizer build " ]]; then
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
      check "sanitizer tests" run_tests build-asan
  fi

  stage "summary"
  if ((${#failures[@]} > 0)); then
    printf 'FAILED: %s\n' "${failures[@]}"
    return 1
  fi
  echo "all builds and tests passed"
}

main "$@"
