# Shell functions shared by the demo and the benchmark: Net-SNMP's tools kept
# inside a temporary directory, and a throwaway snmpd on 127.0.0.1. Sourced,
# not run.

# isolate_net_snmp_tools DIR: snmpget and snmpset read their configuration and
# keep their state in DIR, never in /etc/snmp or the home directory, and load
# no MIB files.
isolate_net_snmp_tools() {
  local dir=$1
  mkdir -p "$dir/conf" "$dir/persist"
  export SNMPCONFPATH=$dir/conf SNMP_PERSISTENT_DIR=$dir/persist
  export MIBS= MIBDIRS=$dir/conf HOME=$dir
}

# start_throwaway_snmpd DIR COMMUNITY [PREFIX...]: runs snmpd in the
# foreground of a background job with DIR/snmpd.conf, its state and log in
# DIR, on a free high port of 127.0.0.1, through PREFIX when given (for
# example taskset -c 3), and waits until it answers a v2c get with
# COMMUNITY. A few ports are tried in case one is taken. Sets snmpd_port and
# snmpd_pid; on failure shows the end of the log and returns 1.
start_throwaway_snmpd() {
  local dir=$1 community=$2 attempt tries snmpd_binary
  shift 2
  snmpd_binary=$(command -v snmpd || echo /usr/sbin/snmpd)
  mkdir -p "$dir/state"
  for attempt in 1 2 3 4 5; do
    snmpd_port=$((20000 + RANDOM % 40000))
    SNMP_PERSISTENT_DIR=$dir/state "$@" "$snmpd_binary" -f -C -c "$dir/snmpd.conf" \
      --persistentDir="$dir/state" -p "$dir/snmpd.pid" -Lf "$dir/snmpd.log" \
      "udp:127.0.0.1:$snmpd_port" &
    snmpd_pid=$!
    for ((tries = 0; tries < 100; ++tries)); do
      kill -0 "$snmpd_pid" 2>/dev/null || break
      if snmpget -v2c -c "$community" -t 0.3 -r 0 "udp:127.0.0.1:$snmpd_port" \
        1.3.6.1.2.1.1.3.0 >/dev/null 2>&1; then
        return 0
      fi
      sleep 0.05
    done
    stop_throwaway_snmpd
  done
  echo "snmpd did not start; its log:" >&2
  tail -n 20 "$dir/snmpd.log" >&2 || true
  return 1
}

# stop_throwaway_snmpd: stops the agent start_throwaway_snmpd started, if any.
stop_throwaway_snmpd() {
  if [[ -n ${snmpd_pid:-} ]]; then
    kill "$snmpd_pid" 2>/dev/null || true
    wait "$snmpd_pid" 2>/dev/null || true
    snmpd_pid=""
  fi
}
