#!/usr/bin/env bash
# Times varpoke against snmpset, side by side, against one throwaway snmpd.
#
#   bench/compare.sh
#
# For each case both tools SET the same object of the same agent; their runs
# are interleaved (rounds of hyperfine, the order swapped every round) so that
# drift of the machine hits both alike. Printed per case: the median wall time
# of each tool, the ratio snmpset / varpoke, the peak RSS of each, and the
# floor - a static do-nothing program, or one that does only the same key
# derivation - with varpoke's distance to it.
#
# Settings (environment):
#   VARPOKE     the binary to time (default: built Release in BUILD_DIR)
#   BUILD_DIR   where to build it (default: build-bench in the repository)
#   ROUNDS      hyperfine rounds per case (default 10)
#   RUNS        runs of each tool per round (default 10)
#   LOOP_COUNT  SETs in the shell loop case (default 1000)
#   LOOP_RUNS   runs of each loop (default 3)
#   RSS_RUNS    runs of each tool under /usr/bin/time per case (default 5)
#   RESULTS     also write the table to this file
#   AGENT_CPU   "own" (default): the agent on a CPU of its own; "shared": anywhere
#   STRICT      when set, exit 1 if a target is missed (the table is printed anyway)
#
# Only loopback is used: the agent listens on 127.0.0.1 at a free high port,
# with its configuration and state in a temporary directory.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=../scripts/lib/throwaway_snmpd.sh
source "$root/scripts/lib/throwaway_snmpd.sh"
rounds=${ROUNDS:-10}
runs=${RUNS:-10}
loop_count=${LOOP_COUNT:-1000}
loop_runs=${LOOP_RUNS:-3}
rss_runs=${RSS_RUNS:-5}
build_dir=${BUILD_DIR:-$root/build-bench}

community=bench-rw
auth_password=bench-auth-pass
priv_password=bench-priv-pass
engine_id=8000000004626e63682d736e6d7064  # "bnch-snmpd"
object=1.3.6.1.2.1.1.5.0                 # sysName.0, writable while the config leaves it unset

work=""
agent_cpus=""  # taskset lists: the agent gets a CPU of its own when there are two or more
tool_cpus=""

# ---- tools ---------------------------------------------------------------

# Debian package of each file the script needs.
required_files=(
  "/usr/bin/hyperfine hyperfine"
  "/usr/bin/time time"
  "/usr/sbin/snmpd snmpd"
  "/usr/bin/snmpset snmp"
  "/usr/bin/snmpget snmp"
  "/usr/bin/gcc gcc"
  "/usr/bin/g++ g++"
  "/usr/bin/cmake cmake"
  "/usr/bin/python3 python3"
  "/usr/bin/taskset util-linux"
  "/usr/include/nettle/sha1.h nettle-dev"
  "/usr/lib/x86_64-linux-gnu/libnettle.a nettle-dev"
  "/usr/lib/x86_64-linux-gnu/libc.a libc6-dev"
)

missing_packages() {
  local entry file package
  for entry in "${required_files[@]}"; do
    read -r file package <<<"$entry"
    if [[ ! -e $file ]]; then echo "$package"; fi
  done | sort -u
}

require_tools() {
  local missing
  mapfile -t missing < <(missing_packages)
  if ((${#missing[@]} == 0)); then return 0; fi
  if ((EUID != 0)); then
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  # The project's installer brings the agent without starting its service.
  "$root/scripts/install_deps.sh" demo
  mapfile -t missing < <(missing_packages)
  if ((${#missing[@]} == 0)); then return 0; fi
  DEBIAN_FRONTEND=noninteractive apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build_varpoke() {
  if [[ -n ${VARPOKE:-} ]]; then
    varpoke=$VARPOKE
    return
  fi
  echo "building varpoke (Release) in $build_dir"
  mkdir -p "$build_dir"
  if ! { cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DVARPOKE_TESTS=OFF &&
    cmake --build "$build_dir" --target varpoke -j"$(nproc)"; } >"$build_dir/bench-build.log" 2>&1; then
    tail -n 30 "$build_dir/bench-build.log" >&2
    exit 1
  fi
  varpoke=$build_dir/varpoke
}

build_floors() {
  gcc -O2 -static -o "$work/do_nothing" "$root/bench/floor/do_nothing.c"
  gcc -O2 -static -pthread -o "$work/key_derivation" "$root/bench/floor/key_derivation.c" -l:libnettle.a
}

# ---- the agent -----------------------------------------------------------

# The agent stands in for a remote device: on a CPU of its own, its work
# (after a SET it rewrites its persistent state) does not preempt the tool
# being timed. Its state lives on tmpfs when there is one, so that the
# fsync calls of that rewrite cost nothing that a disk would add.
choose_places() {
  local cpus
  cpus=$(/usr/bin/python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)))')
  read -r -a cpus <<<"$cpus"
  if [[ ${AGENT_CPU:-own} == own ]] && ((${#cpus[@]} >= 2)); then
    agent_cpus=${cpus[-1]}
    unset 'cpus[-1]'
    tool_cpus=$(IFS=,; echo "${cpus[*]}")
  fi
  local base=/tmp
  if [[ -d /dev/shm && -w /dev/shm ]]; then base=/dev/shm; fi
  work=$(mktemp -d -p "$base" varpoke-bench.XXXXXX)
}

# Runs a command on the tools' CPUs (all of them when the agent has none of its own).
on_tool_cpus() {
  if [[ -n $tool_cpus ]]; then taskset -c "$tool_cpus" "$@"; else "$@"; fi
}

cleanup() {
  stop_throwaway_snmpd
  if [[ -n $work ]]; then rm -rf "$work"; fi
}

agent_configuration() {
  local user
  echo "rwcommunity $community 127.0.0.1"
  echo "exactEngineID 0x$engine_id"
  echo "dontLogTCPWrappersConnects yes"  # no log line for every request
  echo "createUser sha_none SHA \"$auth_password\""
  echo "createUser sha_aes SHA \"$auth_password\" AES \"$priv_password\""
  echo "createUser md5_des MD5 \"$auth_password\" DES \"$priv_password\""
  echo "createUser sha_aes256 SHA \"$auth_password\" AES256 \"$priv_password\""
  echo "rwuser -s usm sha_none auth"
  for user in sha_aes md5_des sha_aes256; do echo "rwuser -s usm $user priv"; done
}

start_agent() {
  mkdir -p "$work/agent"
  agent_configuration >"$work/agent/snmpd.conf"
  local pin=()
  if [[ -n $agent_cpus ]]; then pin=(taskset -c "$agent_cpus"); fi
  start_throwaway_snmpd "$work/agent" "$community" "${pin[@]}" || exit 1
  port=$snmpd_port
}

# ---- the cases -----------------------------------------------------------

# name | varpoke options | snmpset options | floor (do_nothing or key_derivation arguments)
#      | least ratio snmpset / varpoke ("-": none) | most ratio varpoke / floor ("-": none)
cases=(
  "v2c|-v:2c -c:$community|-v2c -c $community|do_nothing|6|-"
  "v3 authNoPriv SHA|-v:3 -sn:sha_none -ap:SHA -aw:$auth_password|-v3 -l authNoPriv -u sha_none -a SHA -A $auth_password|key_derivation sha1 $auth_password|4|1.3"
  "v3 authPriv SHA+AES128|-v:3 -sn:sha_aes -ap:SHA -aw:$auth_password -pp:AES128 -pw:$priv_password|-v3 -l authPriv -u sha_aes -a SHA -A $auth_password -x AES -X $priv_password|key_derivation sha1 $auth_password $priv_password|4|1.3"
  "v3 authPriv MD5+DES|-v:3 -sn:md5_des -ap:MD5 -aw:$auth_password -pp:DES -pw:$priv_password|-v3 -l authPriv -u md5_des -a MD5 -A $auth_password -x DES -X $priv_password|key_derivation md5 $auth_password $priv_password|3|1.3"
  "v3 authPriv SHA+AES256|-v:3 -sn:sha_aes256 -ap:SHA -aw:$auth_password -pp:AES256 -pw:$priv_password|-v3 -l authPriv -u sha_aes256 -a SHA -A $auth_password -x AES256 -X $priv_password|key_derivation sha1 $auth_password $priv_password|-|1.3"
)
rss_target=0.5  # most ratio of peak RSS varpoke / snmpset, in every case
missed=()

varpoke_command() {  # OPTIONS VALUE
  echo "$varpoke -r:127.0.0.1 -p:$port -t:5 $1 -o:$object -val:$2"
}

snmpset_command() {  # OPTIONS VALUE
  echo "/usr/bin/snmpset $1 -r 0 -t 5 udp:127.0.0.1:$port $object s $2"
}

floor_command() {  # do_nothing | key_derivation ARGUMENTS
  echo "$work/$1"
}

# Both tools must really set the value before their times mean anything.
check_case() {  # NAME VARPOKE_COMMAND SNMPSET_COMMAND
  local output
  output=$($2 2>&1) || true
  if [[ $output != *OK* ]]; then
    echo "varpoke failed in case '$1': $2"$'\n'"$output" >&2
    exit 1
  fi
  if ! output=$($3 2>&1); then
    echo "snmpset failed in case '$1': $3"$'\n'"$output" >&2
    exit 1
  fi
}

# Median of the run times (in ms) of each command over every round's JSON file.
medians() {  # JSON_FILES...
  /usr/bin/python3 - "$@" <<'EOF'
import json, statistics, sys
times = {}
for path in sys.argv[1:]:
    with open(path) as f:
        for result in json.load(f)["results"]:
            times.setdefault(result["command"], []).extend(result["times"])
for command, values in times.items():
    print(f"{statistics.median(values) * 1000:.3f}\t{command}")
EOF
}

# Prints the median wall time in ms of each given command, in the given order.
timed() {  # RUNS_PER_ROUND ROUNDS COMMAND...
  local per_round=$1 count=$2 round files=()
  shift 2
  local commands=("$@") reversed=()
  local index
  for ((index = ${#commands[@]} - 1; index >= 0; --index)); do reversed+=("${commands[index]}"); done
  for ((round = 0; round < count; ++round)); do
    local file=$work/round-$round.json order=("${commands[@]}")
    if ((round % 2 == 1)); then order=("${reversed[@]}"); fi
    if ! on_tool_cpus hyperfine -N --style none --warmup 2 --runs "$per_round" \
      --export-json "$file" "${order[@]}" >/dev/null 2>"$work/hyperfine.err"; then
      cat "$work/hyperfine.err" >&2
      exit 1
    fi
    files+=("$file")
  done
  local table
  table=$(medians "${files[@]}")
  rm -f "${files[@]}"
  for command in "${commands[@]}"; do
    awk -F'\t' -v command="$command" '$2 == command { print $1 }' <<<"$table"
  done
}

# Median peak RSS in KiB over RSS_RUNS runs.
peak_rss() {  # COMMAND
  local run values=()
  for ((run = 0; run < rss_runs; ++run)); do
    on_tool_cpus /usr/bin/time -f '%M' -o "$work/rss" $1 >/dev/null 2>&1 || true
    values+=("$(tail -n 1 "$work/rss")")
  done
  printf '%s\n' "${values[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# check NAME WHAT VALUE at-least|at-most LIMIT: remembers a missed target.
check() {
  if [[ $5 == - ]]; then return; fi
  if ! awk -v value="$3" -v limit="$5" -v way="$4" \
    'BEGIN { exit !(way == "at-least" ? value >= limit : value <= limit) }'; then
    missed+=("$1: $2 $3, target $4 $5")
  fi
}

report() {
  printf "$@"
  if [[ -n ${RESULTS:-} ]]; then printf "$@" >>"$RESULTS"; fi
}

run_case() {  # "NAME|VARPOKE OPTIONS|SNMPSET OPTIONS|FLOOR|SPEED TARGET|FLOOR TARGET"
  local name varpoke_options snmpset_options floor speed_target floor_target
  IFS='|' read -r name varpoke_options snmpset_options floor speed_target floor_target <<<"$1"
  local ours theirs floor_run
  ours=$(varpoke_command "$varpoke_options" bench-v)
  theirs=$(snmpset_command "$snmpset_options" bench-s)
  floor_run=$(floor_command "$floor")
  check_case "$name" "$ours" "$theirs"
  local times
  mapfile -t times < <(timed "$runs" "$rounds" "$ours" "$theirs" "$floor_run")
  local rss_ours rss_theirs
  rss_ours=$(peak_rss "$ours")
  rss_theirs=$(peak_rss "$theirs")
  local speed rss floor_distance
  speed=$(ratio "${times[1]}" "${times[0]}")
  rss=$(ratio "$rss_ours" "$rss_theirs")
  floor_distance=$(ratio "${times[0]}" "${times[2]}")
  report "%-24s %9.3f %9.3f %7sx %9s %9s %7s %9.3f %6sx\n" "$name" "${times[0]}" "${times[1]}" \
    "$speed" "$rss_ours" "$rss_theirs" "$rss" "${times[2]}" "$floor_distance"
  check "$name" "snmpset/varpoke" "$speed" at-least "$speed_target"
  check "$name" "RSS varpoke/snmpset" "$rss" at-most "$rss_target"
  check "$name" "varpoke/floor" "$floor_distance" at-most "$floor_target"
}

write_loop() {  # FILE COMMAND
  printf '#!/bin/sh\ni=0\nwhile [ $i -lt %d ]; do\n  %s >/dev/null 2>&1\n  i=$((i + 1))\ndone\n' \
    "$loop_count" "$2" >"$1"
  chmod +x "$1"
}

run_loop_case() {
  local options="-v:2c -c:$community"
  write_loop "$work/loop_varpoke.sh" "$(varpoke_command "$options" loop-v)"
  write_loop "$work/loop_snmpset.sh" "$(snmpset_command "-v2c -c $community" loop-s)"
  write_loop "$work/loop_floor.sh" "$work/do_nothing"
  local times
  mapfile -t times < <(timed 1 "$loop_runs" "$work/loop_varpoke.sh" "$work/loop_snmpset.sh" \
    "$work/loop_floor.sh")
  report "%-24s %9.1f %9.1f %7sx %9s %9s %7s %9.1f %6sx\n" "$loop_count x v2c (total)" \
    "${times[0]}" "${times[1]}" "$(ratio "${times[1]}" "${times[0]}")" "-" "-" "" "${times[2]}" \
    "$(ratio "${times[0]}" "${times[2]}")"
}

main() {
  require_tools
  build_varpoke
  trap cleanup EXIT
  choose_places
  trap 'exit 130' INT TERM
  build_floors
  isolate_net_snmp_tools "$work/client"
  start_agent
  if [[ -n ${RESULTS:-} ]]; then : >"$RESULTS"; fi
  report "varpoke %s against snmpset, agent on 127.0.0.1:%s (CPU %s), %s x %s runs per case\n" \
    "$varpoke" "$port" "${agent_cpus:-any}" "$rounds" "$runs"
  report "CPU: %s\n\n" "$(lscpu | sed -n 's/^Model name: *//p' | head -n 1)"
  report "%-24s %9s %9s %8s %9s %9s %7s %9s %7s\n" "case" "varpoke" "snmpset" "speed" \
    "RSS ours" "RSS them" "RSS" "floor" "/floor"
  report "%-24s %9s %9s %8s %9s %9s %7s %9s %7s\n" "" "ms" "ms" "them/us" "KiB" "KiB" "us/them" "ms" ""
  local entry
  for entry in "${cases[@]}"; do run_case "$entry"; done
  run_loop_case
  report "\nfloor: a static do-nothing program (v2c), or one doing only the same key derivation (v3)\n"
  report "load average at the end: %s\n" "$(cut -d' ' -f1-3 /proc/loadavg)"
  if ((${#missed[@]} == 0)); then
    report "every target met\n"
    return 0
  fi
  report "missed: %s\n" "${missed[@]}"
  if [[ -n ${STRICT:-} ]]; then return 1; fi
}

main "$@"
