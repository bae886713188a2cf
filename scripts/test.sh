#!/usr/bin/env bash
# Checks the format of every C++ file (.clang-format); builds varpoke twice -
# a normal Release build in build/ and an AddressSanitizer +
# UndefinedBehaviorSanitizer build in build-asan/ - and runs every test in
# both; runs the unit and loopback tests under ThreadSanitizer
# (build-tsan/); then fuzzes each libFuzzer target for a bounded
# time (build-fuzz/) and runs the end-to-end tests with varpoke under
# Valgrind's memcheck (build-valgrind/); builds and checks the Debian
# package; cross-builds the Windows program and runs its tests under Wine
# (build-windows/); checks the release files, signs them with a throwaway
# certificate and builds the release twice to compare (build-reproducible/).
# Exits non-zero when anything fails.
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
  # The wine label belongs to the Windows stage.
  (cd "$root/$dir" && ctest -LE wine --output-on-failure -j"$jobs" --timeout "$test_timeout")
}

# check NAME COMMAND...: runs one stage, remembers a failure and goes on;
# says how long it took.
check() {
  local name=$1 started=$SECONDS
  shift
  if ! "$@"; then
    failures+=("$name")
  fi
  echo "-- $name: $((SECONDS - started)) s"
}

# --- format: every C++ file as .clang-format has it ------------------------
source_folders=(framework settool snmp platform fleet tests bench)

check_format() {
  stage "format (clang-format against .clang-format)"
  local files=() file unformatted=()
  mapfile -t files < <(cd "$root" && find "${source_folders[@]}" main.cpp \( -name '*.cpp' -o -name '*.h' \) -print | sort)
  for file in "${files[@]}"; do
    if ! clang-format --dry-run --Werror "$root/$file" >/dev/null 2>&1; then unformatted+=("$file"); fi
  done
  if ((${#unformatted[@]} > 0)); then
    printf 'not formatted (clang-format -i FILE): %s\n' "${unformatted[@]}"
    return 1
  fi
  echo "${#files[@]} files formatted"
}

# --- ThreadSanitizer: the unit and loopback tests (the key derivation runs
# on threads of its own while the discovery travels) -----------------------
run_thread_sanitizer_tests() {
  stage "unit and loopback tests in build-tsan, under ThreadSanitizer"
  (cd "$root/build-tsan" && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest -L 'unit|loopback' --output-on-failure -j"$jobs" --timeout "$test_timeout")
}

# --- fuzzing: the libFuzzer targets of tests/fuzz, built with clang --------
fuzz_targets=(fuzz_ber fuzz_community_response fuzz_v3_response fuzz_command_line
              fuzz_v3_exchange fuzz_engine_table fuzz_value_conversion)
fuzz_seconds=15  # per target, under two minutes in all

build_fuzzers() {
  stage "build build-fuzz (clang, libFuzzer, ASan + UBSan)"
  cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARPOKE_FUZZ=ON -DVARPOKE_SANITIZE=ON \
    -DVARPOKE_TESTS=OFF &&
    cmake --build "$root/build-fuzz" -j"$jobs"
}

# fuzz_one TARGET: runs it from a copy of its seeds (and past findings in
# tests/fuzz/regressions/TARGET); a crash, a sanitizer report, a leak, a
# hang or a broken invariant leaves the input in build-fuzz/runs/TARGET/.
fuzz_one() {
  local target=$1 work="$root/build-fuzz/runs/$1" inputs=()
  rm -rf "$work" && mkdir -p "$work/corpus" "$work/findings"
  cp "$root/tests/fuzz/corpus/$target/"* "$work/corpus/"
  inputs=("$work/corpus")
  if [[ -d $root/tests/fuzz/regressions/$target ]]; then inputs+=("$root/tests/fuzz/regressions/$target"); fi
  local options=(-max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048
                 -artifact_prefix="$work/findings/" -print_final_stats=1)
  if [[ -f $root/tests/fuzz/$target.dict ]]; then options+=(-dict="$root/tests/fuzz/$target.dict"); fi
  if ! "$root/build-fuzz/tests/fuzz/$target" "${options[@]}" "${inputs[@]}" > "$work/log" 2>&1; then
    echo "$target: FINDING - input in $work/findings/"
    tail -n 40 "$work/log"
    return 1
  fi
  echo "$target: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/log" | grep -o '[0-9]*$') runs, no finding"
}

run_fuzzers() {
  stage "fuzz targets over their seeds"
  (cd "$root/build-fuzz" && ctest -L fuzz --output-on-failure) || return 1
  stage "fuzzing, ${fuzz_seconds}s per target"
  local target status=0
  for target in "${fuzz_targets[@]}"; do
    fuzz_one "$target" || status=1
  done
  return "$status"
}

# --- Valgrind: the end-to-end suite with every varpoke run under memcheck --
# A build of its own whose varpoke is a wrapper that runs the real binary
# under memcheck; any error (or a definite leak) fails the run. The binary is
# linked dynamically here: memcheck cannot watch the allocator of a fully
# static one.
valgrind_dir=build-valgrind

build_for_valgrind() {
  local binary="$root/$valgrind_dir/varpoke"
  # The wrapper of an earlier run must not pass for an up-to-date binary.
  if [[ -f $binary.real ]]; then rm -f "$binary" "$binary.real"; fi
  configure_and_build "$valgrind_dir" RelWithDebInfo -DVARPOKE_STATIC_RUNTIME=OFF || return 1
  mv "$binary" "$binary.real"
  cat > "$binary" <<WRAPPER
#!/bin/sh
exec valgrind --quiet --tool=memcheck --error-exitcode=99 --leak-check=full \\
  --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \\
  --log-file="$root/$valgrind_dir/memcheck/%p.log" \\
  "$binary.real" "\$@"
WRAPPER
  chmod +x "$binary"
}

run_tests_under_valgrind() {
  local logs="$root/$valgrind_dir/memcheck"
  stage "end-to-end tests in $valgrind_dir, varpoke under memcheck"
  rm -rf "$logs" && mkdir -p "$logs"
  local status=0
  (cd "$root/$valgrind_dir" && VARPOKE_UNDER_VALGRIND=1 \
    ctest -L e2e --output-on-failure -j"$jobs" --timeout "$test_timeout") || status=1
  # A report is a log with memcheck's own lines ("==PID== ..."). A run whose
  # standard output a test closed writes its output into the log instead
  # (the log takes the free descriptor): that is no error.
  local runs reports
  runs=$(find "$logs" -name '*.log' | wc -l)
  reports=$(grep -lE '^==[0-9]+==' "$logs"/*.log 2>/dev/null | wc -l)
  echo "memcheck: $runs varpoke runs, $reports with errors"
  if ((runs == 0 || reports > 0)); then
    grep -lE '^==[0-9]+==' "$logs"/*.log 2>/dev/null | xargs -r head -n 40
    status=1
  fi
  return "$status"
}

# --- the release: what ships beside the program, its signature, and the
# release built twice in two folders (scripts/check_release.sh) -----------
release_stages() {
  if [[ " ${failures[*]} " =~ " windows " || " ${failures[*]} " =~ " release build " ]]; then
    failures+=("release checks (need the windows stage)")
    return
  fi
  stage "release files: the zips' README.txt, CR LF, dist/SHA256SUMS"
  check "release files" "$root/scripts/check_release.sh" files
  stage "signing: the unsigned build's line, a throwaway certificate, the Wine tests on the signed exes"
  check "signing" "$root/scripts/check_release.sh" signing
  stage "reproducible: the zips and the .deb built in two folders, compared"
  check "reproducible" "$root/scripts/check_release.sh" reproducible
}

main() {
  install_dependencies

  check "format" check_format

  check "release build" configure_and_build build Release
  if [[ ! " ${failures[*]} " =~ " release build " ]]; then
    check "release tests" run_tests build
  fi

  check "sanitizer build" configure_and_build build-asan RelWithDebInfo -DVARPOKE_SANITIZE=ON
  if [[ ! " ${failures[*]} " =~ " sanitizer build " ]]; then
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
      check "sanitizer tests" run_tests build-asan
  fi

  check "thread sanitizer build" configure_and_build build-tsan RelWithDebInfo -DVARPOKE_TSAN=ON
  if [[ ! " ${failures[*]} " =~ " thread sanitizer build " ]]; then
    check "thread sanitizer tests" run_thread_sanitizer_tests
  fi

  check "fuzz build" build_fuzzers
  if [[ ! " ${failures[*]} " =~ " fuzz build " ]]; then
    check "fuzzing" run_fuzzers
  fi

  check "valgrind build" build_for_valgrind
  if [[ ! " ${failures[*]} " =~ " valgrind build " ]]; then
    check "valgrind tests" run_tests_under_valgrind
  fi

  stage "package: build, unpack, run the installed binary, lint"
  check "package" "$root/scripts/package.sh" --check

  stage "windows: Varpoke.exe for i686 and x86_64, its tests under Wine"
  if [[ " ${failures[*]} " =~ " release build " ]]; then
    failures+=("windows (needs the release build)")
  else
    check "windows" "$root/scripts/test_windows.sh"
  fi
  release_stages

  stage "summary"
  if ((${#failures[@]} > 0)); then
    printf 'FAILED: %s\n' "${failures[@]}"
    return 1
  fi
  echo "all builds and tests passed"
}

main "$@"
