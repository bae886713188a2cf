#!/usr/bin/env bash
# Shows varpoke at work: builds it, starts a throwaway SNMP agent on
# 127.0.0.1 (a high port, its own configuration in a temporary directory),
# sets sysName.0 with varpoke over SNMPv2c and over SNMPv3 (SHA + AES-128)
# and reads each value back with snmpget, then shows a SET the agent refuses
# and the exit code a script sees. The agent is stopped and its directory
# removed on the way out. Net-SNMP's tools read only the demo's directory,
# never the machine's SNMP configuration.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=lib/throwaway_snmpd.sh
source "$root/scripts/lib/throwaway_snmpd.sh"
build_dir="$root/build"
varpoke="$build_dir/varpoke"

community=varpoke-demo
v3_user=demo-user
v3_auth_password=demo-auth-pass
v3_priv_password=demo-priv-pass
object=.1.3.6.1.2.1.1.5.0          # sysName.0
read_only_object=.1.3.6.1.2.1.1.1.0  # sysDescr.0
stamp=$(date +%H%M%S)

agent_dir=""
agent_port=""

stage() { printf '\n==== %s\n' "$*"; }

cleanup() {
  stop_throwaway_snmpd
  if [[ -n $agent_dir ]]; then rm -rf "$agent_dir"; fi
}
trap cleanup EXIT

build() {
  stage "build"
  "$root/scripts/install_deps.sh" demo
  cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build_dir" --target varpoke -j"$(nproc 2>/dev/null || echo 2)"
}

read_back() {
  snmpget -v2c -c "$community" -t 2 -r 1 -Oqv "127.0.0.1:$agent_port" "$object"
}

# Starts snmpd on a free high port of 127.0.0.1 with the demo's users.
start_agent() {
  stage "agent"
  agent_dir=$(mktemp -d)
  isolate_net_snmp_tools "$agent_dir/client"
  {
    printf 'rwcommunity %s 127.0.0.1\n' "$community"
    printf 'createUser %s SHA "%s" AES "%s"\n' "$v3_user" "$v3_auth_password" "$v3_priv_password"
    printf 'rwuser %s priv\n' "$v3_user"
  } > "$agent_dir/snmpd.conf"
  start_throwaway_snmpd "$agent_dir" "$community" || return 1
  agent_port=$snmpd_port
  echo "snmpd (pid $snmpd_pid) answers on 127.0.0.1:$agent_port"
}

# run_varpoke ARGUMENTS...: shows the command, runs it and its exit code.
run_varpoke() {
  local command=("$varpoke" -r:127.0.0.1 "-p:$agent_port" "$@") shown=() argument
  # The command as it runs, with the passwords masked.
  for argument in "${command[@]}"; do
    case $argument in
      -aw:* | -pw:*) shown+=("${argument%%:*}:********") ;;
      *) shown+=("$argument") ;;
    esac
  done
  echo "\$ ${shown[*]}"
  local status=0
  "${command[@]}" || status=$?
  echo "(exit code $status)"
  return "$status"
}

# set_and_read_back LABEL VALUE VARPOKE-OPTIONS...
set_and_read_back() {
  local label=$1 value=$2
  shift 2
  stage "varpoke sets sysName.0 to '$value' ($label)"
  run_varpoke "$@" "-o:$object" "-val:$value"

  stage "snmpget reads it back"
  local read_back_value
  read_back_value=$(read_back)
  echo "sysName.0 = $read_back_value"
  if [[ $read_back_value == "\"$value\"" || $read_back_value == "$value" ]]; then
    echo "The agent holds the value varpoke set."
  else
    echo "The agent holds '$read_back_value', not '$value'." >&2
    return 1
  fi
}

show_refusal() {
  stage "varpoke tries to set the read-only sysDescr.0"
  local status=0
  run_varpoke -v:2c "-c:$community" "-o:$read_only_object" -val:anything || status=$?
  if ((status == 3)); then
    echo "The agent refused the value: no OK, exit code 3, so a script can tell."
  else
    echo "Expected the refusal with exit code 3, got $status." >&2
    return 1
  fi
}

main() {
  build
  start_agent
  set_and_read_back "SNMPv2c" "demo-v2c-$stamp" -v:2c "-c:$community"
  set_and_read_back "SNMPv3, SHA + AES-128" "demo-v3-$stamp" -v:3 "-sn:$v3_user" \
    -ap:sha "-aw:$v3_auth_password" -pp:aes128 "-pw:$v3_priv_password"
  show_refusal
}

main "$@"
