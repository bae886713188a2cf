#!/usr/bin/env bash
# What more bindings cost a run: a SET of 10 bindings against a SET of 1, in
# one request each, over v2c and SNMPv3 SHA+AES-128 (engine ID given, so no
# discovery), against one throwaway snmpd on 127.0.0.1.
#
#   bench/bindings.sh     (VARPOKE=path/to/varpoke, default build/varpoke;
#                          RUNS, default 1000 per command; ROUNDS, default 10)
#
# Prints a table of the four commands and the 10/1 ratio of each version's
# median, per run and in CPU time.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
varpoke=${VARPOKE:-$root/build/varpoke}
runs=${RUNS:-1000}   # of each command, over all rounds
rounds=${ROUNDS:-10}
community=bench-bindings
engine_id=8000000004626e64672d736e6d7064  # "bndg-snmpd"
auth_password=bench-auth-pass
priv_password=bench-priv-pass

# shellcheck source=../scripts/lib/throwaway_snmpd.sh
source "$root/scripts/lib/throwaway_snmpd.sh"

work=$(mktemp -d)
cleanup() {
  stop_throwaway_snmpd
  rm -rf "$work"
}
trap cleanup EXIT

isolate_net_snmp_tools "$work/tools"
mkdir -p "$work/agent"
cat > "$work/agent/snmpd.conf" <<CONF
rwcommunity $community 127.0.0.1
exactEngineID 0x$engine_id
createUser bench SHA "$auth_password" AES "$priv_password"
rwuser -s usm bench priv
CONF
# The agent on the last CPU, the tool on the others, as compare.sh does: what
# the agent does after answering cannot preempt the run being timed.
last_cpu=$(($(nproc) - 1))
agent_pin=() tool_pin=()
if ((last_cpu >= 1)); then
  agent_pin=(taskset -c "$last_cpu")
  tool_pin=(taskset -c "0-$((last_cpu - 1))")
fi
start_throwaway_snmpd "$work/agent" "$community" "${agent_pin[@]}" || exit 1

target=(-q -r:127.0.0.1 -p:"$snmpd_port")
v2c=(-v:2c -c:"$community")
v3=(-v:3 -sn:bench -ap:SHA -aw:"$auth_password" -pp:AES128 -pw:"$priv_password" -ei:"$engine_id")
# sysName, sysContact and sysLocation in turn; the same object may recur.
objects=(1.3.6.1.2.1.1.5.0 1.3.6.1.2.1.1.4.0 1.3.6.1.2.1.1.6.0)
one=(-o:1.3.6.1.2.1.1.5.0 -val:bench)
ten=()
for index in 0 1 2 3 4 5 6 7 8 9; do ten+=("-vb:${objects[index % 3]}=str:bench $index"); done

# The command lines as hyperfine runs them (no shell: -N), quoted once.
command_line() { printf '%q ' "$varpoke" "$@"; }
for version in v2c v3; do
  declare -n options=$version
  for bindings in one ten; do
    declare -n list=$bindings
    "$varpoke" "${target[@]}" "${options[@]}" "${list[@]}" ||
      { echo "varpoke failed: $version, $bindings binding(s)" >&2; exit 1; }
  done
done

# Interleaved: ROUNDS rounds of hyperfine over the four commands, the order
# reversed every other round, so that drift of a shared machine hits all
# alike; the figures are the medians over all runs of all rounds, and the
# user + sys CPU time of a run (hyperfine's mean per round, median of those).
names=("v2c 1 binding" "v2c 10 bindings" "v3 1 binding" "v3 10 bindings")
commands=("$(command_line "${target[@]}" "${v2c[@]}" "${one[@]}")"
          "$(command_line "${target[@]}" "${v2c[@]}" "${ten[@]}")"
          "$(command_line "${target[@]}" "${v3[@]}" "${one[@]}")"
          "$(command_line "${target[@]}" "${v3[@]}" "${ten[@]}")")
for ((round = 0; round < rounds; ++round)); do
  order=(0 1 2 3)
  if ((round % 2 == 1)); then order=(3 2 1 0); fi
  arguments=()
  for index in "${order[@]}"; do arguments+=(-n "${names[index]}" "${commands[index]}"); done
  "${tool_pin[@]}" hyperfine -N --style none --warmup 5 --runs "$((runs / rounds))" \
    --export-json "$work/round-$round.json" "${arguments[@]}" > "$work/hyperfine.log" 2>&1 ||
    { cat "$work/hyperfine.log" >&2; exit 1; }
done

/usr/bin/python3 - "$work"/round-*.json <<'PY'
import json, statistics, sys
times, cpu = {}, {}
for path in sys.argv[1:]:
    for result in json.load(open(path))["results"]:
        times.setdefault(result["command"], []).extend(result["times"])
        cpu.setdefault(result["command"], []).append(result["user"] + result["system"])
def quartiles(values):
    q = statistics.quantiles(values, n=4)
    return q[0], statistics.median(values), q[2]
print("| case | runs | median ms | IQR ms | CPU ms per run |")
print("|---|---|---|---|---|")
for name in ("v2c 1 binding", "v2c 10 bindings", "v3 1 binding", "v3 10 bindings"):
    low, middle, high = quartiles(times[name])
    print("| %s | %d | %.2f | %.2f-%.2f | %.2f |" % (name, len(times[name]), middle * 1e3,
          low * 1e3, high * 1e3, statistics.median(cpu[name]) * 1e3))
for version in ("v2c", "v3"):
    one = statistics.median(times[version + " 1 binding"])
    ten = statistics.median(times[version + " 10 bindings"])
    one_cpu = statistics.median(cpu[version + " 1 binding"])
    ten_cpu = statistics.median(cpu[version + " 10 bindings"])
    print("%s: 10 bindings / 1 binding = %.3f per run, %.3f in CPU time" % (version, ten / one, ten_cpu / one_cpu))
PY
