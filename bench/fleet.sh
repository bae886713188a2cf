#!/usr/bin/env bash
# Times a fleet of SETs: one value to each of AGENTS snmpd agents plus SILENT
# targets that never answer, each on a loopback address of its own, with a
# time-out of 2 s and one transmission per target (varpoke's only one;
# snmpset with -r 0 to match), over v2c and over SNMPv3 SHA+AES-128 without
# a given engine ID (each run discovers it).
#
#   bench/fleet.sh
#
# Ways timed, each over the same target list, one after the other:
#   xargs varpoke   xargs -P$(nproc), one varpoke run per target
#   xargs snmpset   xargs -P$(nproc), one snmpset run per target
#   fleet mode      one varpoke -hosts:- run over the whole list on standard
#                   input (its row stays "to come" until varpoke has it)
# Figures per way and version: wall time, CPU time (user+sys) of the whole
# process tree, peak resident set of the whole tree (sampled) and of its
# largest process, and how many targets confirmed the SET (every agent
# should; no silent target can). Each value set is read back from a few
# agents with snmpget.
#
# Settings (environment):
#   VARPOKE     the binary to time (default: built Release in BUILD_DIR)
#   BUILD_DIR   where to build it (default: build-bench in the repository)
#   AGENTS      snmpd agents (default 100)
#   SILENT      silent targets (default 10)
#   RUNS        runs of each way, the median of wall time printed with the
#               figures of that run (default 3)
#   RESULTS     also write the table to this file
#
# Only loopback is used (127.0.0.2 and up, one shared high port); the agents'
# configuration and state live in a temporary directory; the machine's own
# snmpd is never touched.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=../scripts/lib/throwaway_snmpd.sh
source "$root/scripts/lib/throwaway_snmpd.sh"
agents=${AGENTS:-100}
silent=${SILENT:-10}
runs=${RUNS:-3}
build_dir=${BUILD_DIR:-$root/build-bench}
jobs=$(nproc)
timeout_s=2

work=""
fleet_pid=""

# ---- tools ---------------------------------------------------------------

required_files=(
  "/usr/sbin/snmpd snmpd"
  "/usr/bin/snmpset snmp"
  "/usr/bin/snmpget snmp"
  "/usr/bin/xargs findutils"
  "/usr/bin/g++ g++"
  "/usr/bin/cmake cmake"
  "/usr/bin/python3 python3"
  "/usr/include/nettle/sha1.h nettle-dev"
)

require_tools() {
  local entry file package missing=()
  for entry in "${required_files[@]}"; do
    read -r file package <<<"$entry"
    [[ -e $file ]] || missing+=("$package")
  done
  ((${#missing[@]} == 0)) && return 0
  if ((EUID != 0)); then
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
  "$root/scripts/install_deps.sh" demo
}

build_varpoke() {
  if [[ -n ${VARPOKE:-} ]]; then
    varpoke=$VARPOKE
    return
  fi
  echo "building varpoke (Release) in $build_dir"
  mkdir -p "$build_dir"
  if ! { cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DVARPOKE_TESTS=OFF &&
    cmake --build "$build_dir" --target varpoke -j8; } >"$build_dir/bench-build.log" 2>&1; then
    tail -n 30 "$build_dir/bench-build.log" >&2
    exit 1
  fi
  varpoke=$build_dir/varpoke
}

# ---- the fleet of targets ------------------------------------------------

cleanup() {
  if [[ -n $fleet_pid ]]; then
    kill "$fleet_pid" 2>/dev/null || true
    wait "$fleet_pid" 2>/dev/null || true
  fi
  [[ -n $work ]] && rm -rf "$work"
}

# Starts the agents and the silent targets (tests/agents/agent_fleet.py) and
# reads their listing: port, community, users, objects, addresses.
start_fleet() {
  /usr/bin/python3 "$root/tests/agents/agent_fleet.py" --dir "$work/fleet" \
    --ready-file "$work/ready" --agents "$agents" --silent "$silent" --lifetime 1800 \
    >"$work/agent_fleet.log" 2>&1 &
  fleet_pid=$!
  local tries
  for ((tries = 0; tries < 1200; ++tries)); do
    [[ -f $work/ready ]] && break
    if ! kill -0 "$fleet_pid" 2>/dev/null; then
      cat "$work/agent_fleet.log" >&2
      exit 1
    fi
    sleep 0.05
  done
  [[ -f $work/ready ]] || { echo "the fleet did not get ready" >&2; exit 1; }
  port=$(awk '$1 == "port" { print $2 }' "$work/ready")
  community=$(awk '$1 == "community" { print $2 }' "$work/ready")
  objects=$(awk '$1 == "objects" { print $2 }' "$work/ready")
  read -r _ user auth priv auth_password priv_password < <(grep -m1 '^user ' "$work/ready")
  # The silent targets spread through the list, as dead devices are in a real one.
  awk -v port="$port" '
    $1 == "agent" { agents[n_agents++] = $2 }
    $1 == "silent" { silent[n_silent++] = $2 }
    END {
      every = n_silent > 0 ? (n_agents + n_silent) / n_silent : 0
      for (line = 0; a < n_agents || s < n_silent; ++line) {
        if (s < n_silent && (a == n_agents || line >= (s + 1) * every - 1)) {
          print silent[s++] ":" port
        } else {
          print agents[a++] ":" port
        }
      }
    }' "$work/ready" >"$work/targets"
  awk '$1 == "agent" { print $2 }' "$work/ready" >"$work/agent_addresses"
  [[ $auth == SHA && $priv == AES ]] || { echo "the fleet's user is not SHA+AES" >&2; exit 1; }
}

# ---- the ways ------------------------------------------------------------

# The command line of one way for one version into the array `command`, each
# target put in by xargs as {} (or the target file for the fleet mode),
# setting VALUE on object 1.
set_command() {
  local way=$1 version=$2 value=$3 object=$objects.1.0
  local -a varpoke_security snmpset_security
  if [[ $version == v2c ]]; then
    varpoke_security=(-v:2c -c:"$community")
    snmpset_security=(-v2c -c "$community")
  else
    varpoke_security=(-v:3 -sn:"$user" -ap:sha -aw:"$auth_password" -pp:aes128
      -pw:"$priv_password")
    snmpset_security=(-v3 -u "$user" -l authPriv -a SHA -A "$auth_password" -x AES
      -X "$priv_password")
  fi
  case $way in
    xargs_varpoke)
      command=(xargs -P"$jobs" -I{} "$varpoke" -q -r:{} -t:"$timeout_s"
        "${varpoke_security[@]}" -o:"$object" -val:"$value") ;;
    xargs_snmpset)
      command=(xargs -P"$jobs" -I{} snmpset -t "$timeout_s" -r 0 "${snmpset_security[@]}"
        udp:{} "$object" s "$value") ;;
    fleet_mode)
      command=("$varpoke" -q -hosts:- -t:"$timeout_s" "${varpoke_security[@]}"
        -o:"$object" -val:"$value") ;;
  esac
}

# The fleet mode is timed once varpoke takes -hosts; until then its row says so.
fleet_mode_ready() {
  printf '' >"$work/empty_targets"
  "$varpoke" -q -hosts:"$work/empty_targets" -v:2c -o:1.3 -val:x >"$work/probe" 2>&1 &&
    ! grep -q 'Wrong parameter' "$work/probe"
}

# The values each agent holds after a way: read back from the first, a middle
# and the last agent; how many of them hold VALUE.
read_back() {
  local value=$1 address held=0 count
  count=$(wc -l <"$work/agent_addresses")
  while read -r address; do
    if snmpget -v2c -c "$community" -t 2 -r 1 -Ovq "udp:$address:$port" "$objects.1.0" \
      2>/dev/null </dev/null | grep -qxF "\"$value\""; then
      held=$((held + 1))
    fi
  done < <(sed -n "1p;$(((count + 1) / 2))p;${count}p" "$work/agent_addresses")
  echo "$held/3"
}

# One run: the figures of tree_usage.py, the targets that confirmed, the read-back.
run_way() {
  local way=$1 version=$2 run=$3 value figures failures confirmed total
  value="$way $version run $run"
  total=$(wc -l <"$work/targets")
  local -a command
  set_command "$way" "$version" "$value"
  figures=$(/usr/bin/python3 "$root/bench/tree_usage.py" "$work/output" -- "${command[@]}" \
    <"$work/targets")
  case $way in
    xargs_snmpset) failures=$(grep -c -i 'timeout' "$work/output" || true) ;;
    *) failures=$(grep -c '^%' "$work/output" || true) ;;
  esac
  confirmed=$((total - failures))
  echo "$figures confirmed=$confirmed/$total readback=$(read_back "$value")"
}

# Median of RUNS runs by wall time: the whole line of that run.
median_run() {
  local way=$1 version=$2 run
  for ((run = 1; run <= runs; ++run)); do run_way "$way" "$version" "$run"; done |
    sort -t= -k2 -n | sed -n "$(((runs + 1) / 2))p"
}

field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p" <<<"$2"; }

print_row() {
  local label=$1 line=$2
  if [[ -z $line ]]; then
    printf '%-14s %-4s %8s %8s %10s %10s %10s %9s\n' "$label" "$version" "to come" "" "" "" "" ""
    return
  fi
  printf '%-14s %-4s %8s %8s %10s %10s %10s %9s\n' "$label" "$version" \
    "$(field wall_s "$line")" "$(field cpu_s "$line")" "$(field peak_tree_rss_kib "$line")" \
    "$(field max_process_rss_kib "$line")" "$(field confirmed "$line")" \
    "$(field readback "$line")"
}

main() {
  require_tools
  build_varpoke
  work=$(mktemp -d "${TMPDIR:-/tmp}/varpoke-fleet-bench.XXXXXX")
  trap cleanup EXIT
  isolate_net_snmp_tools "$work/tools"
  echo "starting $agents agents and $silent silent targets on 127.0.0.2 and up"
  start_fleet
  local fleet_mode=""
  fleet_mode_ready && fleet_mode=yes
  {
    echo "fleet: $agents agents + $silent silent targets, -t:$timeout_s, one transmission each," \
      "xargs -P$jobs, median of $runs runs by wall time"
    printf '%-14s %-4s %8s %8s %10s %10s %10s %9s\n' way ver wall_s cpu_s tree_kib \
      proc_kib confirmed readback
    for version in v2c v3; do
      print_row "xargs varpoke" "$(median_run xargs_varpoke "$version")"
      print_row "xargs snmpset" "$(median_run xargs_snmpset "$version")"
      # The fleet mode's figure goes here.
      if [[ -n $fleet_mode ]]; then
        print_row "fleet mode" "$(median_run fleet_mode "$version")"
      else
        print_row "fleet mode" ""
      fi
    done
    echo "wall_s: elapsed; cpu_s: user+sys of the whole process tree; tree_kib: peak sum of" \
      "the tree's resident sets (sampled every 5 ms); proc_kib: largest single process;" \
      "confirmed: targets that took the SET; readback: of 3 agents read back, how many hold it"
    echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
  } | tee "$work/table"
  if [[ -n ${RESULTS:-} ]]; then cp "$work/table" "$RESULTS"; fi
}

main "$@"
