#!/usr/bin/env bash
# What more bindings cost a run: a SET of 10 bindings against a SET of 1, in
# one request each, over v2c and SNMPv3 SHA+AES-128 (engine ID given, so no
# discovery), against one throwaway snmpd on 127.0.0.1.
#
#   bench/bindings.sh     (VARPOKE=path/to/varpoke, default build/varpoke;
#                          RUNS, default 300 per command)
#
# Prints hyperfine's table of the four commands and the 10/1 ratio of each
# version's median.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
varpoke=${VARPOKE:-$root/build/varpoke}
runs=${RUNS:-300}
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
start_throwaway_snmpd "$work/agent" "$community" || exit 1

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

hyperfine -N --warmup 20 --runs "$runs" --export-json "$work/times.json" \
  -n "v2c 1 binding" "$(command_line "${target[@]}" "${v2c[@]}" "${one[@]}")" \
  -n "v2c 10 bindings" "$(command_line "${target[@]}" "${v2c[@]}" "${ten[@]}")" \
  -n "v3 1 binding" "$(command_line "${target[@]}" "${v3[@]}" "${one[@]}")" \
  -n "v3 10 bindings" "$(command_line "${target[@]}" "${v3[@]}" "${ten[@]}")"

/usr/bin/python3 - "$work/times.json" <<'PY'
import json, sys
results = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
for version in ("v2c", "v3"):
    one, ten = results[version + " 1 binding"], results[version + " 10 bindings"]
    print("%s: 1 binding %.2f ms, 10 bindings %.2f ms, ratio %.3f" % (version, one * 1e3, ten * 1e3, ten / one))
PY
