#!/usr/bin/env bash
# Shows varpoke at work: builds it, starts a throwaway SNMP agent on
# 127.0.0.1 (a high port, its own configuration in a temporary directory),
# sets sysName.0 with varpoke and reads the value back with snmpget. The
# agent is stopped and its directory removed on the way out.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="$root/build"
varpoke="$build_dir/varpoke"

# The SET exchange is not built yet: until it is, the demo shows the help.
set_exchange_ready=false

community=varpoke-demo
object=.1.3.6.1.2.1.1.5.0   # sysName.0
value="demo-$(date +%H%M%S)"

agent_dir=""
agent_pid=""
agent_port=""

stage() { printf '\n==== %s\n' "$*"; }

cleanup() {
  if [[ -n $agent_pid ]] && kill -0 "$agent_pid" 2>/dev/null; then
    kill "$agent_pid" 2>/dev/null || true
    wait "$agent_pid" 2>/dev/null || true
  fi
  if [[ -n $agent_dir ]]; then rm -rf "$agent_dir"; fi
}
trap cleanup EXIT

build() {
  stage "build"
  "$root/scripts/install_deps.sh" demo
  cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build_dir" --target varpoke -j"$(nproc 2>/dev/null || echo 2)"
}

agent_answers() {
  snmpget -v2c -c "$community" -t 1 -r 0 -Oqv "127.0.0.1:$agent_port" "$object" >/dev/null 2>&1
}

# Starts snmpd on a free high port; tries a few ports in case one is taken.
start_agent() {
  stage "agent"
  agent_dir=$(mktemp -d)
  printf 'rwcommunity %s 127.0.0.1\n' "$community" > "$agent_dir/snmpd.conf"
  local attempt wait
  for attempt in 1 2 3 4 5; do
    agent_port=$((20000 + RANDOM % 40000))
    snmpd -f -C -c "$agent_dir/snmpd.conf" -p "$agent_dir/snmpd.pid" \
      --persistentDir="$agent_dir/state" -Lf "$agent_dir/snmpd.log" \
      "udp:127.0.0.1:$agent_port" &
    agent_pid=$!
    for wait in $(seq 1 50); do
      if agent_answers; then
        echo "snmpd (pid $agent_pid) answers on 127.0.0.1:$agent_port"
        return 0
      fi
      kill -0 "$agent_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$agent_pid" 2>/dev/null || true
    wait "$agent_pid" 2>/dev/null || true
    agent_pid=""
  done
  echo "snmpd did not start; its log:" >&2
  cat "$agent_dir/snmpd.log" >&2 || true
  return 1
}

set_and_read_back() {
  stage "varpoke sets sysName.0 to '$value'"
  local command=("$varpoke" -r:127.0.0.1 "-p:$agent_port" -v:2c "-c:$community" "-o:$object" "-val:$value")
  echo "\$ ${command[*]}"
  "${command[@]}"

  stage "snmpget reads it back"
  local read_back
  read_back=$(snmpget -v2c -c "$community" -t 2 -r 1 -Oqv "127.0.0.1:$agent_port" "$object")
  echo "sysName.0 = $read_back"
  if [[ $read_back == "\"$value\"" || $read_back == "$value" ]]; then
    echo "The agent holds the value varpoke set."
  else
    echo "The agent holds '$read_back', not '$value'." >&2
    return 1
  fi
}

show_help() {
  stage "varpoke -?"
  "$varpoke" -?
  echo "The SET exchange is not built yet, so this demo shows the help only."
}

main() {
  build
  start_agent
  if [[ $set_exchange_ready == true ]]; then
    set_and_read_back
  else
    show_help
  fi
}

main "$@"
