#!/usr/bin/env bash
# Times varpoke against snmpset and against the floor - what no program can
# avoid - against one throwaway snmpd on 127.0.0.1.
#
#   bench/compare.sh
#
# The floor of a case is a static do-nothing program (process start and
# exit), plus the case's round trips (raw_sender: a static program sending
# the very datagrams one varpoke run sent, recorded through a relay, and
# waiting for each answer), plus its key localisation (key_derivation, the
# same passwords the way varpoke derives them, on threads as varpoke does):
#   floor = raw_sender + key_derivation - do_nothing
# For each case all of them run in one interleaved series of hyperfine rounds
# (the order reversed every other round, so that drift hits all alike).
# Printed per case: median and interquartile range of each; the ratios
# varpoke/floor and snmpset/varpoke; CPU time (user+sys) per SET of varpoke
# and snmpset; peak RSS of varpoke and snmpset (and of the do-nothing
# program). Then key localisation alone, single-threaded and on threads, and
# the fleet figure: FLEET_COUNT v2c SETs with xargs -P$(nproc), varpoke
# against snmpset and the raw sender, anywhere and on CPUs 0 and 1.
#
# Settings (environment):
#   VARPOKE     the binary to time (default: built Release in BUILD_DIR)
#   BUILD_DIR   where to build it (default: build-bench in the repository)
#   ROUNDS      hyperfine rounds per case (default 10)
#   RUNS        runs of each command per round (default 10)
#   CPU_RUNS    runs of each tool for the CPU figure (default 200)
#   RSS_RUNS    runs of each program under /usr/bin/time (default 5)
#   FLEET_COUNT SETs in the fleet figure (default 1000)
#   FLEET_AGENTS agents the fleet's SETs are spread over (default 4)
#   FLEET_RUNS  runs of each fleet, the median printed (default 3)
#   RESULTS     also write the table to this file
#   AGENT_CPU   "own" (default): the agent on a CPU of its own; "shared": anywhere
#   STRICT      when set, exit 1 if a goal is missed (the table is printed anyway)
#
# Only loopback is used: the agent listens on 127.0.0.1 at a free high port,
# with its configuration and state in a temporary directory.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=../scripts/lib/throwaway_snmpd.sh
source "$root/scripts/lib/throwaway_snmpd.sh"
rounds=${ROUNDS:-10}
runs=${RUNS:-10}
cpu_runs=${CPU_RUNS:-200}
rss_runs=${RSS_RUNS:-5}
fleet_count=${FLEET_COUNT:-1000}
fleet_agents=${FLEET_AGENTS:-4}
fleet_runs=${FLEET_RUNS:-3}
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
  gcc -O2 -static -o "$work/raw_sender" "$root/bench/floor/raw_sender.c"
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

fleet_pids=()
fleet_ports=()

cleanup() {
  stop_throwaway_snmpd
  local pid
  for pid in "${fleet_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${fleet_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [[ -n $work ]]; then rm -rf "$work"; fi
}

agent_configuration() {
  local user
  echo "rwcommunity $community 127.0.0.1"
  echo "exactEngineID 0x$engine_id"
  echo "dontLogTCPWrappersConnects yes"  # no log line for every request
  echo "createUser sha_aes SHA \"$auth_password\" AES \"$priv_password\""
  echo "createUser md5_des MD5 \"$auth_password\" DES \"$priv_password\""
  for user in sha_aes md5_des; do echo "rwuser -s usm $user priv"; done
}

start_agent() {
  mkdir -p "$work/agent"
  agent_configuration >"$work/agent/snmpd.conf"
  local pin=()
  if [[ -n $agent_cpus ]]; then pin=(taskset -c "$agent_cpus"); fi
  start_throwaway_snmpd "$work/agent" "$community" "${pin[@]}" || exit 1
  port=$snmpd_port
}

# The fleet's agents: FLEET_AGENTS snmpd of the same configuration on ports
# of their own, anywhere on the machine (one agent alone would bound the
# fleet figure by its own speed).
start_fleet_agents() {
  local index main_pid=$snmpd_pid main_port=$snmpd_port
  for ((index = 0; index < fleet_agents; ++index)); do
    mkdir -p "$work/fleet-agent-$index"
    agent_configuration >"$work/fleet-agent-$index/snmpd.conf"
    start_throwaway_snmpd "$work/fleet-agent-$index" "$community" || exit 1
    fleet_pids+=("$snmpd_pid")
    fleet_ports+=("$snmpd_port")
  done
  snmpd_pid=$main_pid
  snmpd_port=$main_port
}

# ---- the cases -----------------------------------------------------------

sha_aes="-v:3 -sn:sha_aes -ap:SHA -aw:$auth_password -pp:AES128 -pw:$priv_password"
md5_des="-v:3 -sn:md5_des -ap:MD5 -aw:$auth_password -pp:DES -pw:$priv_password"
snmpset_sha_aes="-v3 -l authPriv -u sha_aes -a SHA -A $auth_password -x AES -X $priv_password"
snmpset_md5_des="-v3 -l authPriv -u md5_des -a MD5 -A $auth_password -x DES -X $priv_password"

# name | varpoke options | snmpset options | key_derivation arguments ("-": no keys)
cases=(
  "v2c|-v:2c -c:$community|-v2c -c $community|-"
  "v3 SHA+AES128|$sha_aes|$snmpset_sha_aes|sha1 $auth_password $priv_password"
  "v3 SHA+AES128 -ei|$sha_aes -ei:$engine_id|$snmpset_sha_aes -e 0x$engine_id|sha1 $auth_password $priv_password"
  "v3 MD5+DES|$md5_des|$snmpset_md5_des|md5 $auth_password $priv_password"
  "v3 MD5+DES -ei|$md5_des -ei:$engine_id|$snmpset_md5_des -e 0x$engine_id|md5 $auth_password $priv_password"
)
# Goals, each a ratio in the same run.
floor_goal=1.10  # varpoke / floor, at most
cpu_goal=0.125   # CPU per SET varpoke / snmpset, at most
rss_goal=2       # peak RSS varpoke / do-nothing, at most
fleet_goal=1.10  # fleet time varpoke / raw sender, at most
missed=()
noop_rss=0

varpoke_command() {  # OPTIONS VALUE [PORT]
  echo "$varpoke -r:127.0.0.1 -p:${3:-$port} -t:5 $1 -o:$object -val:$2"
}

snmpset_command() {  # OPTIONS VALUE
  echo "/usr/bin/snmpset $1 -r 0 -t 5 udp:127.0.0.1:$port $object s $2"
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

# record_run DIR OPTIONS: the datagrams one varpoke run with OPTIONS sends,
# in DIR/01.bin ..., recorded by a relay between it and the agent.
record_run() {
  local dir=$1 options=$2 relay_port
  rm -rf "$dir" && mkdir -p "$dir"
  coproc relay { /usr/bin/python3 "$root/bench/record_datagrams.py" "$port" "$dir"; }
  local relay_process=$relay_PID
  read -r relay_port <&"${relay[0]}"
  $(varpoke_command "$options" bench-v "$relay_port") >/dev/null 2>&1 || true
  wait "$relay_process" 2>/dev/null || true
  if ! ls "$dir"/*.bin >/dev/null 2>&1; then
    echo "nothing recorded for: $options" >&2
    exit 1
  fi
}

raw_sender_command() {  # DIR
  echo "$work/raw_sender $port $(ls "$1"/*.bin | tr '\n' ' ')"
}

# Median and interquartile range (ms) of each command over every round's JSON file.
statistics_of() {  # JSON_FILES...
  /usr/bin/python3 - "$@" <<'EOF'
import json, statistics, sys
times = {}
for path in sys.argv[1:]:
    with open(path) as f:
        for result in json.load(f)["results"]:
            times.setdefault(result["command"], []).extend(result["times"])
for command, values in times.items():
    q = statistics.quantiles(values, n=4)
    print(f"{statistics.median(values) * 1000:.3f}\t{(q[2] - q[0]) * 1000:.3f}\t{command}")
EOF
}

# Prints "median iqr" in ms of each given command, in the given order.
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
  table=$(statistics_of "${files[@]}")
  rm -f "${files[@]}"
  for command in "${commands[@]}"; do
    awk -F'\t' -v command="$command" '$3 == command { print $1, $2 }' <<<"$table"
  done
}

# The median of the numbers given (the upper one of the middle two).
median_of() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# Median peak RSS in KiB over RSS_RUNS runs.
peak_rss() {  # COMMAND
  local run values=()
  for ((run = 0; run < rss_runs; ++run)); do
    on_tool_cpus /usr/bin/time -f '%M' -o "$work/rss" $1 >/dev/null 2>&1 || true
    values+=("$(tail -n 1 "$work/rss")")
  done
  median_of "${values[@]}"
}

cpu_per_set() {  # COMMAND
  on_tool_cpus /usr/bin/python3 "$root/bench/cpu_per_run.py" "$cpu_runs" $1
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
per_second() { awk -v n="$1" -v t="$2" 'BEGIN { printf "%.0f", n / t }'; }

# goal NAME WHAT VALUE LIMIT: remembers a ratio above its goal.
goal() {
  if ! awk -v value="$3" -v limit="$4" 'BEGIN { exit !(value <= limit) }'; then
    missed+=("$1: $2 $3, goal at most $4")
  fi
}

report() {
  printf "$@"
  if [[ -n ${RESULTS:-} ]]; then printf "$@" >>"$RESULTS"; fi
}

run_case() {  # "NAME|VARPOKE OPTIONS|SNMPSET OPTIONS|KEY ARGUMENTS"
  local name varpoke_options snmpset_options keys
  IFS='|' read -r name varpoke_options snmpset_options keys <<<"$1"
  local ours theirs dir=$work/datagrams/${name// /_}
  ours=$(varpoke_command "$varpoke_options" bench-v)
  theirs=$(snmpset_command "$snmpset_options" bench-s)
  check_case "$name" "$ours" "$theirs"
  record_run "$dir" "$varpoke_options"
  local raw noop="$work/do_nothing" key_run=""
  raw=$(raw_sender_command "$dir")
  local commands=("$ours" "$theirs" "$raw" "$noop")
  if [[ $keys != - ]]; then
    key_run="$work/key_derivation $keys"
    commands+=("$key_run")
  fi
  local lines
  mapfile -t lines < <(timed "$runs" "$rounds" "${commands[@]}")
  local v v_iqr s s_iqr r r_iqr n n_iqr k=0 k_iqr=0
  read -r v v_iqr <<<"${lines[0]}"
  read -r s s_iqr <<<"${lines[1]}"
  read -r r r_iqr <<<"${lines[2]}"
  read -r n n_iqr <<<"${lines[3]}"
  if [[ -n $key_run ]]; then read -r k k_iqr <<<"${lines[4]}"; fi
  local floor
  floor=$(awk -v r="$r" -v k="$k" -v n="$n" -v keyed="${key_run:+1}" \
    'BEGIN { printf "%.3f", keyed ? r + k - n : r }')
  local cpu_ours cpu_theirs rss_ours rss_theirs datagrams
  cpu_ours=$(cpu_per_set "$ours")
  cpu_theirs=$(cpu_per_set "$theirs")
  rss_ours=$(peak_rss "$ours")
  rss_theirs=$(peak_rss "$theirs")
  datagrams=$(ls "$dir"/*.bin | wc -l)
  report "%-18s %2s %7.3f %5.3f %7.3f %5.3f %6.3f %6.3f %6.3f %6.3f %5sx %5sx %6.3f %6.3f %5s %5s\n" \
    "$name" "$datagrams" "$v" "$v_iqr" "$s" "$s_iqr" "$r" "$k" "$n" "$floor" \
    "$(ratio "$v" "$floor")" "$(ratio "$s" "$v")" "$cpu_ours" "$cpu_theirs" "$rss_ours" "$rss_theirs"
  goal "$name" "varpoke/floor" "$(ratio "$v" "$floor")" "$floor_goal"
  goal "$name" "CPU varpoke/snmpset" "$(ratio "$cpu_ours" "$cpu_theirs")" "$cpu_goal"
  goal "$name" "RSS varpoke/do-nothing" "$(ratio "$rss_ours" "$noop_rss")" "$rss_goal"
}

# Key localisation alone: the floor's key part, single-threaded and on threads.
run_key_lines() {
  local hash lines
  for hash in md5 sha1; do
    mapfile -t lines < <(timed "$runs" "$rounds" \
      "$work/key_derivation --serial $hash $auth_password $priv_password" \
      "$work/key_derivation $hash $auth_password $priv_password" "$work/do_nothing")
    report "keys %-4s (two passwords, ms, median iqr): single-threaded %s, on threads %s, do-nothing %s\n" \
      "$hash" "${lines[0]}" "${lines[1]}" "${lines[2]}"
    report "keys %-4s CPU per run (ms): single-threaded %s, on threads %s, do-nothing %s\n" "$hash" \
      "$(cpu_per_set "$work/key_derivation --serial $hash $auth_password $priv_password")" \
      "$(cpu_per_set "$work/key_derivation $hash $auth_password $priv_password")" \
      "$(cpu_per_set "$work/do_nothing")"
  done
}

# fleet_seconds PARALLEL CPUS COMMAND: wall seconds for FLEET_COUNT runs of
# the command by xargs, PARALLEL at once, on the CPUs of the list ("" any);
# "{port}" in the command is each run's agent port, taken in turn.
fleet_seconds() {
  local parallel=$1 cpus=$2 command=$3 start end pin=() index
  if [[ -n $cpus ]]; then pin=(taskset -c "$cpus"); fi
  for ((index = 0; index < fleet_count; ++index)); do
    echo "${fleet_ports[index % ${#fleet_ports[@]}]}"
  done >"$work/fleet.list"
  start=$(date +%s.%N)
  "${pin[@]}" xargs -P"$parallel" -I{port} -a "$work/fleet.list" \
    sh -c "$command >/dev/null 2>&1 || echo failed" >"$work/fleet.out"
  end=$(date +%s.%N)
  if [[ -s $work/fleet.out ]]; then
    echo "fleet: $(wc -l <"$work/fleet.out") runs failed: $command" >&2
  fi
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }'
}

# fleet_median PARALLEL CPUS COMMAND: the median of FLEET_RUNS fleet_seconds.
fleet_median() {
  local run times=()
  for ((run = 0; run < fleet_runs; ++run)); do times+=("$(fleet_seconds "$@")"); done
  median_of "${times[@]}"
}

# The fleet figure with xargs -P$(nproc) anywhere, then -P2 on CPUs 0 and 1,
# where CPU time per SET decides.
run_fleet() {
  start_fleet_agents
  local ours theirs raw setting
  ours="$varpoke -r:127.0.0.1 -p:{port} -t:5 -v:2c -c:$community -o:$object -val:fleet-v"
  theirs="/usr/bin/snmpset -v2c -c $community -r 0 -t 5 udp:127.0.0.1:{port} $object s fleet-s"
  raw="$work/raw_sender {port} $(ls "$work"/datagrams/v2c/*.bin | tr '\n' ' ')"
  for setting in "$(nproc) " "2 0,1"; do
    local parallel cpus t_ours t_theirs t_raw
    read -r parallel cpus <<<"$setting"
    t_ours=$(fleet_median "$parallel" "$cpus" "$ours")
    t_theirs=$(fleet_median "$parallel" "$cpus" "$theirs")
    t_raw=$(fleet_median "$parallel" "$cpus" "$raw")
    report "fleet, %s v2c SETs over %s agents, xargs -P%s on CPUs %s: varpoke %s s (%s/s), snmpset %s s (%s/s), raw sender %s s (%s/s); varpoke/raw %sx, snmpset/varpoke %sx\n" \
      "$fleet_count" "$fleet_agents" "$parallel" "${cpus:-any}" \
      "$t_ours" "$(per_second "$fleet_count" "$t_ours")" \
      "$t_theirs" "$(per_second "$fleet_count" "$t_theirs")" \
      "$t_raw" "$(per_second "$fleet_count" "$t_raw")" \
      "$(ratio "$t_ours" "$t_raw")" "$(ratio "$t_theirs" "$t_ours")"
    goal "fleet -P$parallel on CPUs ${cpus:-any}" "varpoke/raw sender" "$(ratio "$t_ours" "$t_raw")" "$fleet_goal"
  done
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
  noop_rss=$(peak_rss "$work/do_nothing")
  report "varpoke %s; agent on 127.0.0.1:%s (CPU %s); %s x %s runs per case; %s\n" \
    "$varpoke" "$port" "${agent_cpus:-any}" "$rounds" "$runs" "$(date -u +%Y-%m-%d)"
  report "CPU: %s, %s CPUs\n\n" "$(lscpu | sed -n 's/^Model name: *//p' | head -n 1)" "$(nproc)"
  report "%-18s %2s %7s %5s %7s %5s %6s %6s %6s %6s %6s %6s %6s %6s %5s %5s\n" "case" "dg" \
    "varpoke" "iqr" "snmpset" "iqr" "raw" "keys" "noop" "floor" "v/fl" "s/v" "cpu v" "cpu s" \
    "rss v" "rss s"
  local entry
  for entry in "${cases[@]}"; do run_case "$entry"; done
  report "\nms: medians and interquartile ranges of interleaved runs; dg: datagrams varpoke sent;\n"
  report "floor = raw + keys - noop; cpu: user+sys ms per SET (%s runs); rss: peak KiB (do-nothing: %s)\n\n" \
    "$cpu_runs" "$noop_rss"
  run_key_lines
  run_fleet
  report "load average at the end: %s\n" "$(cut -d' ' -f1-3 /proc/loadavg)"
  if ((${#missed[@]} == 0)); then
    report "every goal met\n"
    return 0
  fi
  report "missed: %s\n" "${missed[@]}"
  if [[ -n ${STRICT:-} ]]; then return 1; fi
}

main "$@"
